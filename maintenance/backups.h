#pragma once

#include <string>
#include <string_view>

namespace maintenance {

// The three backups of the operations popup. Each shows its warning, checks the backup folder (parameter
// YedeklemeKlasoru), moves the previous archive of its name aside with RotateBackups and zips its year
// folders into one archive, one BackupFolder run per folder; a failed run does not stop the next. Each
// answers true when it ran to its end, false when it stopped at the check of the backup folder.
bool BackupYearFolder(std::string_view firm, std::string_view moduleKey, std::string_view year);
bool BackupFirm(std::string_view firm); // every year folder of the firm in the Yil register
bool BackupYear(std::string_view year); // every year folder of that year, all firms and modules

// The archive a backup writes: below the program folder, or in the backup folder when one is set.
std::string BackupYearFolderArchive(std::string_view backupFolder, std::string_view firm, std::string_view moduleKey,
                                    std::string_view year);
std::string BackupFirmArchive(std::string_view backupFolder, std::string_view firm);
std::string BackupYearArchive(std::string_view backupFolder, std::string_view year);

} // namespace maintenance
