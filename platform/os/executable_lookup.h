#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::os {

// Looks for a file of this name in one folder: the exact name first, then (only when it is missing) a name
// equal to it ignoring case. With executableOnly a file the user may not execute does not count.
std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name, bool executableOnly);

// The first executable file of this name in the folders of PATH (the system's default path when PATH is
// unset). Used for the desktop's tools, which must never come from the current folder.
std::optional<std::string> FindInSearchPath(std::string_view name);

} // namespace platform::os
