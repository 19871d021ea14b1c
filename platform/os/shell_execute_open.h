#pragma once

#include <string>
#include <string_view>

namespace platform::os {

// Numbers answered by ShellExecuteOpen, as the system's messages know them: above 32 is success.
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellNoAssociation = 31;
inline constexpr int kShellOpened = 42;

// Opens a file or folder with the desktop's default application (xdg-open), without a shell and without
// waiting. Answers kShellOpened when the opener was started, else kShellFileNotFound (the item is missing
// but its folder exists), kShellPathNotFound (a folder part is missing or not a folder), kShellAccessDenied
// (a folder part cannot be searched) or kShellNoAssociation (no opener, or no application for the item's
// type). The path may be written with "\"; a trailing separator names a folder.
int ShellExecuteOpen(std::string_view path);

// What ShellExecuteOpen would decide without starting anything: the tools are the opener and the
// type-query program (empty when missing). kShellOpened means the opener would be started.
struct ShellTools {
    std::string opener;    // xdg-open
    std::string mimeQuery; // xdg-mime
};
ShellTools FindShellTools();
int ShellOpenDecision(std::string_view path, const ShellTools& tools);

} // namespace platform::os
