#pragma once

#include "platform/ui/window_controller.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace tavlo::test {

// How a window script ended.
struct WindowScriptRun {
    int response = 0;         // Execute's answer
    std::size_t stepsRun = 0; // how many of the steps ran
    bool timedOut = false;    // the window would not close and the watchdog closed it
};

// Runs a window through its real Execute (Setup, event loop, Shutdown) and, while it is open, one step after
// the other: each step runs only when the window has handled every event queued so far, so a step sees the
// effect of what the step before it posted or typed. The window is closed after the last step unless
// closeAfter is false (a window that a step closes itself).
//
// The running test fails when any step did not run (Setup refused, or the window closed early) and when the
// watchdog had to close a window that would not close, so a script cannot pass by stopping short.
WindowScriptRun RunWindowScript(platform::ui::WindowController& window, std::vector<std::function<void()>> steps,
                                bool closeAfter = true);

} // namespace tavlo::test
