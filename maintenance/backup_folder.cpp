/*
 * Zips a folder with its sub-folders into a backup archive while a progress window is open, then
 * shows a message when the zip answers non-zero. BackupArchiveComment stamps the archive with the
 * folder and the local date and time. BackupEntryPrefix roots the entries at the folder's path
 * below the program folder. BackupFailureText turns the zip's result, system error and failed file
 * into the message. The zip's error details are read before it is killed, and the message is shown
 * only after the window has closed.
 */
#include "maintenance/backup_folder.h"

#include "core/data/globals.h"
#include "maintenance/backup_window.h"
#include "platform/messages/presenter.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"
#include "platform/ui/long_work.h"
#include "platform/ui/wait_cursor.h"
#include "platform/zip/zip_wrapper.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cerrno>
#include <filesystem>

namespace maintenance {

std::string BackupArchiveComment(std::string_view folder) {
    // Uses the system locale's short date and long time formats, so the comment's wording varies
    // from one machine to another.
    const QLocale locale = QLocale::system();
    const std::string date = locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    const std::string time = locale.toString(QTime::currentTime(), QLocale::LongFormat).toStdString();
    return "Orvak Bilişim Veri Yedekleri\n\nKlasör: " + std::string(folder) + "\n\nYedekleme Tarihi: " + date + " " +
           time;
}

std::string BackupEntryPrefix(std::string_view folder) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(platform::os::ToNative(folder)).lexically_normal();
    const fs::path root = fs::path(platform::os::ToNative(platform::text::Clip(Glo.AppPath))).lexically_normal();
    // For example, a program folder C:\APP and a folder C:\APP\FIRMA\FENTAL give "FIRMA/FENTAL/".
    // A folder outside the program folder, or a program folder that is not set, gives only the
    // folder's last name.
    fs::path relative = root.empty() ? fs::path() : path.lexically_relative(root);
    if (relative.empty() || relative.native().starts_with(".."))
        relative = path.filename();
    std::string prefix = relative.generic_string();
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    // The program folder itself has the relative path ".", so its entries get no prefix at all.
    return prefix == "./" ? std::string() : prefix;
}

// Where the disk took no more writes the message says so with the folder whose data did not land, so that a
// full or read-only backup disk is not mistaken for a fault of the data; where a file could not be read it
// names the file and the system's reason.
std::string BackupFailureText(std::int32_t result, int systemError, std::string_view folder,
                              std::string_view failedFile, std::string_view reason) {
    std::string text = "Hata Oluştu: " + std::to_string(result);
    // The disk errors are checked before the failed file, so a file that failed on a full disk is
    // reported as a full disk.
    if (systemError == ENOSPC || systemError == EDQUOT)
        return text + "|Yedekleme diskinde yer kalmadı, klasör yedeklenemedi. Lütfen kontrol ediniz.|\"" +
               std::string(folder) + "\"";
    if (systemError == EROFS)
        return text + "|Yedekleme diski salt okunur, klasör yedeklenemedi. Lütfen kontrol ediniz.|\"" +
               std::string(folder) + "\"";
    // With no special system error and no failed file, only the result number is shown.
    if (!failedFile.empty())
        text += "|Dosya okunamadı, klasör yedeklenemedi. Lütfen kontrol ediniz.|\"" + std::string(failedFile) + "\"|" +
                std::string(reason);
    return text;
}

void BackupFolder(std::string_view zipName, std::string_view folder, std::string_view password, std::int32_t& result,
                  platform::zip::ArchiveBuild* build) {
    // Declared outside the block so they outlive the zip, which is killed there, and the window,
    // which closes at the block's end.
    int systemError = 0;
    std::string failedFile;
    std::string reason;
    {
        BackupWindow window(zipName);
        window.Open();
        platform::ui::SetWaitCursor();

        platform::zip::ZipWrapper zip;
        // The zip's work runs as long work with its progress callback, while the window shows
        // progress.
        zip.Init(&window, [](const std::function<void()>& work, const std::function<void()>& show) {
            platform::ui::RunLongWork(work, {.progress = show});
        });
        zip.SetArchiveBuild(build);
        zip.SetArchiveComment(BackupArchiveComment(folder));
        zip.SetFileComment(folder);
        zip.SetFileSpec(folder);
        // Every file of the folder is taken, and the flags below add sub-folders and keep their
        // paths.
        zip.AddFileSpec("*.*");
        zip.SetEntryPrefix(BackupEntryPrefix(folder));
        zip.SetFlag(platform::zip::kRunFlag);
        zip.SetFlag(platform::zip::kSubfoldersFlag);
        zip.SetFlag(platform::zip::kFolderPathsFlag);
        // A password made only of blanks means an archive without a password.
        if (!platform::text::Clip(password).empty())
            zip.SetPassword(password);
        // result is the caller's out parameter, so the caller receives the same code that the
        // message shows.
        result = zip.Zip(zipName, folder);
        // The error details are read before Kill, while the zip still holds them.
        systemError = zip.LastSystemError();
        failedFile = zip.LastFailedFile();
        reason = zip.LastFailureReason();
        zip.Kill();
        platform::ui::SetDefaultCursor();
    }
    if (result != 0)
        platform::messages::Show(BackupFailureText(result, systemError, folder, failedFile, reason), "",
                                 platform::messages::MessageIcon::None);
}

} // namespace maintenance
