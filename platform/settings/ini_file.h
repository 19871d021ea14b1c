#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::settings {

// A settings file of "[section]" headers and "entry=value" lines, read and written entry by entry the way a
// Windows settings file is: sections and entries match without regard to case, the first of two same-named
// sections or entries wins, every other line is kept as it is. Texts are UTF-8 here and Windows-1254 on disk.

// Longest value a read answers, in characters; a longer value is cut.
inline constexpr std::size_t kMaxIniValueChars = 1024;

// The value of the entry with blanks around it removed, or defaultValue without its trailing blanks when the
// file, the section or the entry is missing.
std::string ReadIniValue(std::string_view section, std::string_view entry, std::string_view defaultValue,
                         const std::string& file);

// The values of several entries of one section from one read of the file, each as ReadIniValue answers it
// with an empty default.
std::vector<std::string> ReadIniValues(std::string_view section, const std::vector<std::string>& entries,
                                       const std::string& file);

// Sets the entry, creating the section and the file as needed; the value is written without trailing blanks.
// Answers false, leaving the file as it was, when it cannot be written (read-only file or folder).
bool WriteIniValue(std::string_view section, std::string_view entry, std::string_view value, const std::string& file);

// Sets several entries of one section, in the order given, with one rewrite of the file: a section of many
// entries is written back at once rather than file by file. Answers as WriteIniValue.
bool WriteIniValues(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries,
                    const std::string& file);

// Why the file cannot serve as a settings file (no regular file, or beyond the size a settings file may have),
// as a text for the user; empty when it can, or when it is missing. Such a file reads as empty and is never
// written.
std::string IniFileProblem(const std::string& file);

// Removes the temporary files of this user that writes of the file, ended before they were done, left
// beside it.
void RemoveIniLeftovers(const std::string& file);

// Removes the entry (its first occurrence). Answers false when the file cannot be written.
bool RemoveIniEntry(std::string_view section, std::string_view entry, const std::string& file);

} // namespace platform::settings
