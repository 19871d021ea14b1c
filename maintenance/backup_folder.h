#pragma once

#include "platform/zip/archive_build.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace maintenance {

// Zips every file of folder, its sub-folders included, into the archive zipName, with the password when it
// is not blank, while the backup window shows the progress. With a build the folder is added to the archive
// that build writes for the whole backup; without one the run writes the archive by itself. result receives 0,
// or the error number that has then been shown ("Hata Oluştu: 3", followed by the reason and the folder when
// the backup disk is full or read-only, by the file and the system's reason when a file cannot be read). The
// entries are named from the program folder down, so the year folders of one archive stay apart.
void BackupFolder(std::string_view zipName, std::string_view folder, std::string_view password, std::int32_t& result,
                  platform::zip::ArchiveBuild* build = nullptr);

// The message of a failed run: its number, then what the disk or the data said.
std::string BackupFailureText(std::int32_t result, int systemError, std::string_view folder,
                              std::string_view failedFile, std::string_view reason);

// The archive's comment: "Orvak Bilişim Veri Yedekleri", the folder and the date and time of the backup in
// the system's short date and long time forms.
std::string BackupArchiveComment(std::string_view folder);

// What the entries of a folder are named below: the folder's path from the program folder on, with "/"
// and a trailing "/" ("ABC/FENTAL/2024/"); the folder's own name when it lies elsewhere.
std::string BackupEntryPrefix(std::string_view folder);

} // namespace maintenance
