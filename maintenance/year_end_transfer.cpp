// The three module branches of the year-end transfer. Copies and the module's run are long steps: they run
// while the window keeps painting its status line.

#include "maintenance/year_end_transfer.h"

#include "core/data/globals.h"
#include "maintenance/run_and_wait.h"
#include "platform/messages/presenter.h"
#include "platform/os/directory.h"
#include "platform/os/file_system.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/text/locale.h"
#include "platform/ui/long_work.h"

namespace maintenance {

namespace {

using platform::messages::MessageIcon;
using platform::os::FileResult;

constexpr const char* kTitle = "Devir İşlemi";

std::string NumberAndText(const FileResult& result) {
    return std::to_string(result.errorNumber) + " " + result.errorText;
}

FileResult CopyWhilePainting(const std::string& from, const std::string& to) {
    FileResult result;
    platform::ui::RunLongWork([&] { result = platform::os::CopyFile(from, to); });
    return result;
}

// The new year folder must not exist yet; a folder that cannot be created stops the transfer, since there
// would be nothing to copy into.
TransferEnd PrepareNewFolder(const std::string& newFolder) {
    if (platform::os::PathExists(newFolder)) {
        platform::messages::Show("Devir yapılması istenen bölüm zaten var!", kTitle, MessageIcon::Exclamation);
        return TransferEnd::NewFolderExists;
    }
    const FileResult created = platform::os::CreateFolder(newFolder);
    if (!created.ok) {
        platform::messages::Show(NumberAndText(created), kTitle, MessageIcon::Exclamation);
        return TransferEnd::Stopped;
    }
    return TransferEnd::Done;
}

struct MaskCopy {
    const char* mask;         // "*.Kvt"
    bool skipDebugFiles;      // the trade module's debug logs stay behind
    const char* statusSuffix; // after the file name
};

bool StartsWithDebug(const std::string& name) {
    return platform::text::Upper(name).rfind("DEBUG", 0) == 0;
}

// The files of the old folder that match the mask, walked from the last listed to the first through the
// shared listing; the first failed copy ends the walk and is answered.
FileResult CopyByMask(const MaskCopy& copy, const std::string& oldFolder, const std::string& newFolder,
                      const TransferStatus& status) {
    FilesQueue.clear();
    platform::os::ListDirectory(FilesQueue, platform::os::JoinPath(oldFolder, copy.mask), platform::os::kAttrFolder);
    Glo.DirCount = static_cast<std::int32_t>(FilesQueue.size());
    for (Glo.DirIndex = Glo.DirCount; Glo.DirIndex >= 1; --Glo.DirIndex) {
        const platform::os::DirectoryEntry& entry = FilesQueue[static_cast<std::size_t>(Glo.DirIndex - 1)];
        if ((entry.ATTRIB & platform::os::kAttrFolder) != 0 || entry.NAME == "." || entry.NAME == "..") {
            continue;
        }
        if (copy.skipDebugFiles && StartsWithDebug(entry.NAME)) {
            continue;
        }
        status(entry.NAME + copy.statusSuffix);
        const FileResult copied = CopyWhilePainting(platform::os::JoinPath(oldFolder, entry.NAME),
                                                    platform::os::JoinPath(newFolder, entry.NAME));
        if (!copied.ok) {
            return copied;
        }
    }
    return FileResult{true, 0, {}};
}

// Every file of the list is tried; only a refused or busy file spoils the transfer, a missing one does not.
bool CopyAccountingFiles(const std::string& oldFolder, const std::string& newFolder, const TransferStatus& status) {
    bool success = true;
    for (std::string_view name : kAccountingFiles) {
        status(std::string(name) + " kopyalanıyor.");
        const FileResult copied =
            CopyWhilePainting(platform::os::JoinPath(oldFolder, name), platform::os::JoinPath(newFolder, name));
        if (!copied.ok &&
            (platform::os::IsAccessDenied(copied.errorNumber) || platform::os::IsFileInUse(copied.errorNumber))) {
            success = false;
        }
    }
    return success;
}

// The module converts the new folder and closes; its own exit code says nothing the console can use. A
// module that cannot be started leaves the transfer unfinished, which the user must know.
TransferEnd RunModule(YearEndModule module, int oldYear, const std::string& newFolder) {
    const platform::os::StartResult run = RunAndWait(YearEndCommandLine(module, oldYear, newFolder));
    if (!run.started) {
        const std::string executable = YearEndExecutable(module, oldYear);
        const std::string program = executable.substr(0, executable.find(' '));
        platform::messages::Show(program + " başlatılamadı.||" + run.error, kTitle, MessageIcon::Exclamation);
        return TransferEnd::Stopped;
    }
    return TransferEnd::Done;
}

TransferEnd TransferPayroll(int oldYear, const std::string& oldFolder, const std::string& newFolder,
                            const TransferStatus& status) {
    const FileResult copied = CopyByMask({"*.Kvt", false, " Kopyalanıyor."}, oldFolder, newFolder, status);
    if (!copied.ok) {
        platform::messages::Show(NumberAndText(copied) + " İşlem Kesildi Yeniden Deneyiniz!", "", MessageIcon::None);
        return TransferEnd::Stopped;
    }
    status("Yil Sonu İşlemleri Bitti");
    return RunModule(YearEndModule::Payroll, oldYear, newFolder);
}

TransferEnd TransferTrade(int oldYear, const std::string& oldFolder, const std::string& newFolder,
                          const TransferStatus& status) {
    const FileResult copied = CopyByMask({"*.Vq", true, " kopyalanıyor."}, oldFolder, newFolder, status);
    if (!copied.ok) {
        platform::messages::Show("İşlem hatayla sonuçlandı. (" + std::to_string(copied.errorNumber) + ") " +
                                     copied.errorText + "|Lütfen klasörü silerek tekrar devir yapın!",
                                 kTitle, MessageIcon::Exclamation);
        return TransferEnd::Stopped;
    }
    status("Yıl Sonu İşlemleri Bitti");
    return RunModule(YearEndModule::Trade, oldYear, newFolder);
}

TransferEnd TransferAccounting(int oldYear, const std::string& oldFolder, const std::string& newFolder,
                               const TransferStatus& status) {
    if (!CopyAccountingFiles(oldFolder, newFolder, status)) {
        platform::messages::Show("Devir işlemi düzgün tamamlanamadı.|Lütfen klasörü silerek tekrar devir yapın!",
                                 kTitle, MessageIcon::Exclamation);
        return TransferEnd::Stopped;
    }
    status("Yıl Sonu İşlemleri Bitti");
    return RunModule(YearEndModule::Accounting, oldYear, newFolder);
}

} // namespace

TransferEnd RunYearEndTransfer(YearEndModule module, int oldYear, const std::string& oldFolder,
                               const std::string& newFolder, const TransferStatus& status) {
    if (module == YearEndModule::FixedAssets) {
        platform::messages::Show("Suvani programında devir alınmasına gerek yoktur.", kTitle, MessageIcon::Exclamation);
        return TransferEnd::Done;
    }
    if (module == YearEndModule::Unknown) {
        return TransferEnd::NotAModule;
    }
    if (const TransferEnd prepared = PrepareNewFolder(newFolder); prepared != TransferEnd::Done) {
        return prepared;
    }
    switch (module) {
    case YearEndModule::Payroll:
        return TransferPayroll(oldYear, oldFolder, newFolder, status);
    case YearEndModule::Trade:
        return TransferTrade(oldYear, oldFolder, newFolder, status);
    default:
        return TransferAccounting(oldYear, oldFolder, newFolder, status);
    }
}

} // namespace maintenance
