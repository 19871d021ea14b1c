#pragma once

#include <string_view>

namespace platform::os {

// Writes one line of diagnostics, as the debugger output of the original platform took it, to standard
// error. The line goes out in one write, with a line feed added, so lines of several threads stay whole.
void DebugOutput(std::string_view line);

} // namespace platform::os
