#pragma once

#include <string_view>

// The reason given when a program's file cannot be found in the program folder, the current folder or
// on the search path.
inline constexpr std::string_view kProgramFileNotFound = "Program dosyası bulunamadı.";

// Tells the user that a program (a module or a custom command) could not be started: an exclamation
// message naming it, with the reason the system gave.
void ReportStartFailure(std::string_view program, std::string_view reason);
