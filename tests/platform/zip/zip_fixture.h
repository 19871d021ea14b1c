#pragma once

#include "support/temp_folder.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::test {

// Bytes that deflate well (a text of words) and bytes that do not (as an archive or a picture holds).
std::string TextBytes(std::size_t size, unsigned seed);
std::string RandomBytes(std::size_t size, unsigned seed);

// A year folder with what a module leaves in one: data files, a sub-folder with its own file, an empty
// sub-folder, a name with Turkish letters and blanks. Relative path -> contents.
std::map<std::string, std::string> WriteYearFolder(const TempFolder& root, const std::string& folder);

// Runs the independent archive reader with these arguments; its output, or nullopt when it failed.
std::optional<std::string> SevenZip(const std::vector<std::string>& args);

// Every file of folder and below it, relative path -> contents.
std::map<std::string, std::string> FilesBelow(const std::string& folder);

} // namespace tavlo::test
