/*
 * Starts the command line's program with waiting on, inside RunLongWork, and hands back its start
 * result once that returns.
 */
#include "maintenance/run_and_wait.h"

#include "platform/ui/long_work.h"

#include <string>

namespace maintenance {

platform::os::StartResult RunAndWait(std::string_view commandLine) {
    const std::string line(commandLine);
    platform::os::StartResult result;
    platform::ui::RunLongWork([&] { result = platform::os::StartProgram(line, true); });
    return result;
}

} // namespace maintenance
