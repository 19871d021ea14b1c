#pragma once

#include "platform/os/process.h"

#include <string_view>

namespace maintenance {

// Starts the program of a command line and waits for it to end, the windows painting meanwhile and the
// user's input held back until it has ended.
platform::os::StartResult RunAndWait(std::string_view commandLine);

} // namespace maintenance
