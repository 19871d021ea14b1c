/*
 * Runs the main window on the program folder, keeps its result as one byte, and answers false when
 * another copy runs.
 */
#include "console/main/main_procedure.h"

#include "console/main/main_window.h"
#include "core/data/globals.h"
#include "platform/os/paths.h"

#include <memory>

bool Main() {
    auto window = std::make_unique<MainWindow>(platform::os::ProgramFolder());
    LastWindowResponse = static_cast<std::uint8_t>(window->Execute());
    return !window->AnotherCopyRuns();
}
