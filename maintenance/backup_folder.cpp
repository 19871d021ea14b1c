#include "maintenance/backup_folder.h"

#include "core/data/globals.h"
#include "maintenance/backup_window.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "platform/zip/zip_wrapper.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <filesystem>

std::string BackupArchiveComment(std::string_view folder) {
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
    fs::path relative = root.empty() ? fs::path() : path.lexically_relative(root);
    if (relative.empty() || relative.native().starts_with(".."))
        relative = path.filename();
    std::string prefix = relative.generic_string();
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    return prefix == "./" ? std::string() : prefix;
}

void BackupFolder(std::string_view zipName, std::string_view folder, std::string_view password, std::int32_t& result) {
    {
        BackupWindow window(zipName);
        window.Open();
        platform::ui::SetWaitCursor();

        platform::zip::ZipWrapper zip;
        zip.Init(&window);
        zip.SetArchiveName(zipName);
        zip.SetArchiveComment(BackupArchiveComment(folder));
        zip.SetFileComment(folder);
        zip.SetFileSpec(folder);
        zip.AddFileSpec("*.*");
        zip.SetEntryPrefix(BackupEntryPrefix(folder));
        zip.SetFlag(1);
        zip.SetFlag(0x80000);
        zip.SetFlag(128);
        if (!platform::text::Clip(password).empty())
            zip.SetPassword(password);
        result = zip.Zip(zipName, folder);
        zip.Kill();
        platform::ui::SetDefaultCursor();
    }
    if (result != 0)
        platform::ui::ShowMessage("Hata Oluştu: " + std::to_string(result), "", platform::ui::MessageIcon::None);
}
