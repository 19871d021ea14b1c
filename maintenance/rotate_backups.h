#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace maintenance {

// Makes room for a new version of file: the present file becomes copy 1 and every older copy moves one number
// up, keeping at most the number of copies the parameter YedekAdedi asks for. Copy k of "C:\Arsiv\yedek_A.zip"
// is "C:\Arsiv\yedek_A_ydk<k>.zip": the number goes before the path's last four characters, whatever they are.
// With a target folder every copy lies in that folder under the name part of that path, so the file itself
// moves there as copy 1. When the file itself is missing nothing moves, so a backup that fails again and again
// cannot push every copy out. Failed deletions and renames are passed over: a missing copy just leaves its
// step without effect.
void RotateBackups(std::string_view file, std::string_view targetFolder);

// The number of copies a YedekAdedi text asks for: its whole number modulo 256, and 5 for 0 or above 50.
std::uint8_t BackupCopyCount(std::string_view yedekAdedi);

// The path of copy number k of file, beside it (targetFolder empty) or in targetFolder.
std::string BackupCopyPath(std::string_view file, int k, std::string_view targetFolder);

} // namespace maintenance
