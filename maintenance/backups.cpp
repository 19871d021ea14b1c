#include "maintenance/backups.h"

#include "core/data/file_managers.h"
#include "core/data/get_parameter.h"
#include "core/data/globals.h"
#include "core/data/parameter_names.h"
#include "maintenance/backup_folder.h"
#include "maintenance/rotate_backups.h"
#include "platform/messages/presenter.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"

#include <cerrno>
#include <functional>
#include <vector>

using platform::os::JoinPath;
using platform::text::Clip;

namespace maintenance {

namespace {

constexpr std::size_t kPathChars = 260;

std::string AppPath() {
    return Clip(Glo.AppPath);
}

std::string Cut(const std::string& path) {
    return platform::text::CutChars(path, kPathChars);
}

// The start the backups share: the warning, then the backup folder (clipped, at most 260 characters);
// false, after its message, when it is set but missing.
bool StartBackup(std::string& backupFolder) {
    platform::messages::Show("Bu işlem öncesinde tüm kullanıcıların programdan çıktığına emin olunuz.",
                             "Veri Yedeklemesi", platform::messages::MessageIcon::Tick);
    backupFolder = platform::text::CutChars(Clip(GetParameter(parameter_names::YedeklemeKlasoru)), kPathChars);
    if (!backupFolder.empty() && !platform::os::PathExists(backupFolder)) {
        platform::messages::Show("Yedekleme klasörü bulunamadı. Lütfen kontrol ediniz.|\"" + backupFolder + "\"",
                                 "Yedek Alınamıyor", platform::messages::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

// The archive is done: it takes its name, the previous one moved aside as copy 1 just before, once every
// folder has landed in it and been read back. A backup that wrote nothing moves nothing.
void FinishArchive(platform::zip::ArchiveBuild& build, const std::string& archive) {
    platform::zip::RunFailure failure;
    if (build.Finish([&] { RotateBackups(archive, ""); }, failure))
        return;
    const bool diskTrouble =
        failure.systemError == ENOSPC || failure.systemError == EDQUOT || failure.systemError == EROFS;
    // A disk that gave out has been reported once already, with the folder it stopped at.
    if (diskTrouble && build.DiskGaveOut())
        return;
    platform::messages::Show(BackupFailureText(3, failure.systemError, archive, "", "") +
                                 (diskTrouble ? "" : "|\"" + archive + "\""),
                             "", platform::messages::MessageIcon::None);
}

// Zips each folder into one archive for the whole backup, with the password read just before each run. A
// failed run does not stop the next, but a disk that took no more writes would only fail every folder after
// it again: its message named the folder, the rest are left.
void ZipFolders(const std::string& archive, const std::vector<std::string>& folders) {
    platform::zip::ArchiveBuild build(platform::os::ToNative(archive));
    for (const std::string& folder : folders) {
        if (build.DiskGaveOut())
            break;
        std::int32_t result = 0;
        BackupFolder(archive, folder, GetParameter(parameter_names::YedeklemeSifresi), result, &build);
    }
    FinishArchive(build, archive);
}

std::string YearFolderPath(const Yil& yil) {
    return Cut(JoinPath(AppPath(), Clip(yil.FIRMAAD), Clip(yil.PRGAD), Clip(yil.AD)));
}

// The register's year folders from the record set up by prepare, in the order of key, while belongs holds.
std::vector<std::string> RegisterFolders(const char* key, const std::function<void(Yil&)>& prepare,
                                         const std::function<bool(const Yil&)>& belongs) {
    std::vector<std::string> folders;
    auto* file = Access_Yil;
    file->OpenFile();
    file->ClearRecord();
    prepare(YilRecord());
    file->SetPosition(key);
    while (file->ReadNext() == platform::store::kNoError && belongs(YilRecord()))
        folders.push_back(YearFolderPath(YilRecord()));
    file->CloseFile();
    return folders;
}

} // namespace

std::string BackupYearFolderArchive(std::string_view backupFolder, std::string_view firm, std::string_view moduleKey,
                                    std::string_view year) {
    if (backupFolder.empty())
        return Cut(JoinPath(AppPath(), firm, moduleKey, "yedek_" + std::string(year) + ".zip"));
    return Cut(JoinPath(backupFolder, "yedek_" + std::string(firm) + "-" + std::string(moduleKey) + "-" +
                                          std::string(year) + ".zip"));
}

std::string BackupFirmArchive(std::string_view backupFolder, std::string_view firm) {
    return Cut(
        JoinPath(backupFolder.empty() ? AppPath() : std::string(backupFolder), "yedek_" + std::string(firm) + ".zip"));
}

std::string BackupYearArchive(std::string_view backupFolder, std::string_view year) {
    return Cut(
        JoinPath(backupFolder.empty() ? AppPath() : std::string(backupFolder), "yedek_" + std::string(year) + ".zip"));
}

bool BackupYearFolder(std::string_view firm, std::string_view moduleKey, std::string_view year) {
    std::string backupFolder;
    if (!StartBackup(backupFolder))
        return false;
    ZipFolders(BackupYearFolderArchive(backupFolder, firm, moduleKey, year),
               {Cut(JoinPath(AppPath(), firm, moduleKey, year))});
    return true;
}

bool BackupFirm(std::string_view firm) {
    std::string backupFolder;
    if (!StartBackup(backupFolder))
        return false;
    const std::string f(firm);
    ZipFolders(BackupFirmArchive(backupFolder, firm), RegisterFolders(
                                                          "YIL:Key", [&](Yil& yil) { yil.FIRMAAD = f; },
                                                          [&](const Yil& yil) { return Clip(yil.FIRMAAD) == f; }));
    return true;
}

bool BackupYear(std::string_view year) {
    std::string backupFolder;
    if (!StartBackup(backupFolder))
        return false;
    const std::string y(year);
    ZipFolders(BackupYearArchive(backupFolder, year),
               RegisterFolders(
                   "YIL:KyYil", [&](Yil& yil) { yil.AD = y; }, [&](const Yil& yil) { return Clip(yil.AD) == y; }));
    return true;
}

} // namespace maintenance
