/*
 * Shared helpers that bring the data layer up for the tests as the program's start would, rebuild
 * this thread's file managers, empty a file and list a register's rows. The row helpers all walk a
 * file in one key's order and turn each record read into a string joined with "/".
 */
#include "data_fixtures.h"

#include "core/data/file_managers.h"
#include "platform/settings/deployment.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"

#include <functional>
#include <random>

using platform::store::FileManager;
using platform::text::Clip;

namespace {

// Opens the file, ensures it with 2, clears the record and orders by the key label, then calls row
// once after each successful ReadNext, while that record is current, and closes the file at the
// end; a file with no records gives an empty vector.
std::vector<std::string> Rows(FileManager* file, const char* key, const std::function<std::string()>& row) {
    std::vector<std::string> rows;
    file->OpenFile();
    file->EnsureOpen(2);
    file->ClearRecord();
    file->SetOrder(key);
    while (file->ReadNext() == platform::store::kNoError)
        rows.push_back(row());
    file->CloseFile();
    return rows;
}

} // namespace

std::vector<std::string> FirmRows() {
    return Rows(Access_Firmalar, "FIR:Key", [] { return Clip(FirmalarRecord().FIRMAADI); });
}

std::vector<std::string> ModuleRows(const char* key) {
    return Rows(Access_Prg, key, [] { return Clip(PrgRecord().FIRMAAD) + "/" + Clip(PrgRecord().AD); });
}

std::vector<std::string> YearRows(const char* key) {
    return Rows(Access_Yil, key, [] {
        const Yil& yil = YilRecord();
        return Clip(yil.FIRMAAD) + "/" + Clip(yil.PRGAD) + "/" + Clip(yil.AD);
    });
}

std::string RandomOwnerName() {
    std::random_device device;
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::string name;
    for (int i = 0; i < 12; ++i)
        name += static_cast<char>(letter(device));
    return name;
}

void StartDataLayerForTests() {
    platform::text::InstallTurkishLocale();
    platform::settings::Deployment().ownerName = RandomOwnerName();
    ThreadStartHook();
    BuildFileManagers();
}

void RebuildManagers() {
    KillFileManagers();
    BuildFileManagers();
}

void EmptyFile(FileManager& file) {
    file.ClearRecord();
    file.SetOrder();
    // The walk stops at the first ReadNext that does not answer kNoError; each record read is
    // deleted in turn.
    while (file.ReadNext() == platform::store::kNoError)
        file.DeleteRecord();
}
