#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::os {

// Runs a program (never through a shell), waits for it and answers what it wrote to standard output;
// nullopt when it could not be started or did not exit with 0. Its standard error is discarded. For short
// queries of desktop tools only.
std::optional<std::string> RunForOutput(const std::string& executable, const std::vector<std::string>& args);

} // namespace platform::os
