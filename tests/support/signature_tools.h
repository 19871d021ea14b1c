#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavlo::test {

// Runs a command-line tool with a fixed argument vector (no shell), its output going to the log file;
// throws with the log's text when it cannot start or does not exit with 0.
void RunTool(const std::vector<std::string>& argv, const std::filesystem::path& log);

} // namespace tavlo::test
