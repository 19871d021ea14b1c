#pragma once

#include "platform/ui/window_controller.h"

#include <functional>
#include <vector>

// Runs a window through its real Execute (Setup, event loop, Shutdown) and, while it is open, one step after
// the other: each step runs only when the window has handled every event queued so far, so a step sees
// the effect of what the step before it posted or typed. The window is closed after the last step; the
// answer is Execute's.
int RunWindowScript(platform::ui::WindowController& window, std::vector<std::function<void()>> steps);
