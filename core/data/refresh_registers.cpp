#include "core/data/refresh_registers.h"

#include "core/data/busy_cursor.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "core/data/registers.h"
#include "platform/os/directory.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"

#include <array>
#include <string_view>

using platform::os::JoinPath;
using platform::store::FileManager;
using platform::store::kNoError;
using platform::text::Clip;
using platform::text::CutChars;

namespace {

// Width of every name field of the registers; longer folder names are registered cut to it.
constexpr std::size_t kNameChars = 20;

constexpr std::array<std::string_view, 4> kModuleKeys = {"FENTAL", "SUVANI", "GARVANE", "LOPREN"};

// Above every module key in the descending module order, so a start there meets a firm's first module.
constexpr std::string_view kAboveEveryModule = "ZZZZ";

void EmptyRegister(FileManager& file) {
    file.ClearRecord();
    file.SetOrder();
    while (file.ReadNext() == kNoError)
        file.DeleteRecord();
}

// Lists folder's entries into FilesQueue and sets DirCount; the caller walks them from DirCount down to 1.
void ListIntoQueue(const std::string& folder) {
    FilesQueue.clear();
    platform::os::ListDirectory(FilesQueue, JoinPath(folder, "*.*"), platform::os::kAttrFolder);
    Glo.DirCount = static_cast<std::int32_t>(FilesQueue.size());
}

// Folders whose names begin with a dot are never registered: ".", ".." and hidden folders of tools.
bool IsCountedFolder(const platform::os::DirectoryEntry& entry) {
    return (entry.ATTRIB & platform::os::kAttrFolder) != 0 && !entry.NAME.empty() && entry.NAME[0] != '.';
}

// Module folders match their key exactly: "Fental" is not the payroll module.
bool IsModuleKey(std::string_view name) {
    const std::string clipped = Clip(name);
    for (std::string_view key : kModuleKeys) {
        if (clipped == key)
            return true;
    }
    return false;
}

// Calls add for each counted sub-folder of folder, from the last listed to the first.
template <class Add> void WalkFolders(const std::string& folder, Add add) {
    ListIntoQueue(folder);
    for (Glo.DirIndex = Glo.DirCount; Glo.DirIndex >= 1; --Glo.DirIndex) {
        const auto& entry = FilesQueue[static_cast<std::size_t>(Glo.DirIndex - 1)];
        if (IsCountedFolder(entry))
            add(entry.NAME);
    }
}

void WalkFirms(const std::string& root) {
    WalkFolders(root, [](const std::string& name) {
        FirmalarRecord().FIRMAADI = CutChars(name, kNameChars);
        Access_Firmalar->TryAdd();
    });
}

// Visits the firms in key order; a firm for which visit answers false is deleted, and the walk goes on
// with the next one.
template <class Visit> void ForEachFirm(Visit visit) {
    Access_Firmalar->ClearRecord();
    Access_Firmalar->SetOrder("FIR:Key");
    while (Access_Firmalar->ReadNext() == kNoError) {
        if (!visit(Clip(FirmalarRecord().FIRMAADI)))
            Access_Firmalar->DeleteRecord();
    }
}

// A firm without a single module folder is dropped.
void WalkModules(const std::string& root) {
    ForEachFirm([&](const std::string& firm) {
        bool added = false;
        WalkFolders(JoinPath(root, firm), [&](const std::string& name) {
            if (!IsModuleKey(name))
                return;
            PrgRecord().FIRMAAD = firm;
            PrgRecord().AD = Clip(name);
            added = Access_Prg->TryAdd() == kNoError || added;
        });
        return added;
    });
}

// Registers the year folders of one module; false when it has none.
bool WalkYearsOfModule(const std::string& root, const std::string& firm, const std::string& module) {
    bool found = false;
    WalkFolders(JoinPath(root, firm, module), [&](const std::string& name) {
        YilRecord().FIRMAAD = firm;
        YilRecord().PRGAD = module;
        YilRecord().AD = CutChars(name, kNameChars);
        Access_Yil->TryAdd();
        found = true;
    });
    return found;
}

// A module without a year folder is dropped, and then a firm left without modules.
void WalkYears(const std::string& root) {
    ForEachFirm([&](const std::string& firm) {
        bool found = false;
        Access_Prg->ClearRecord();
        PrgRecord().FIRMAAD = firm;
        PrgRecord().AD = std::string(kAboveEveryModule);
        Access_Prg->SetPosition("PRG:Key");
        while (Access_Prg->ReadNext() == kNoError && Clip(PrgRecord().FIRMAAD) == firm) {
            if (WalkYearsOfModule(root, firm, Clip(PrgRecord().AD)))
                found = true;
            else
                Access_Prg->DeleteRecord();
        }
        return found;
    });
}

std::string RegisterRoot() {
    std::string root = Glo.AppPath.empty() ? platform::os::CurrentFolderShort() : Glo.AppPath;
    return Clip(root);
}

} // namespace

void RefreshRegisters() {
    ShowBusyCursor(true);
    OpenRegisters();
    // Without this thread's managers there is nothing to fill.
    if (Access_Firmalar && Access_Prg && Access_Yil) {
        EmptyRegister(*Access_Firmalar);
        EmptyRegister(*Access_Prg);
        EmptyRegister(*Access_Yil);
        const std::string root = RegisterRoot();
        WalkFirms(root);
        WalkModules(root);
        WalkYears(root);
    }
    ShowBusyCursor(false);
    CloseRegisters();
}
