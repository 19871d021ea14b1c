#include "core/windows/main_procedure.h"

#include "core/data/globals.h"
#include "core/windows/main_window.h"
#include "platform/os/paths.h"

#include <memory>

bool Main() {
    auto window = std::make_unique<MainWindow>(platform::os::ProgramFolder());
    LastWindowResponse = static_cast<std::uint8_t>(window->Execute());
    return !window->AnotherCopyRuns();
}
