#pragma once

#include "platform/os/process.h"

#include <functional>
#include <string_view>

namespace maintenance {

// Long steps of the maintenance windows (a copy, a program run) run on a worker thread while the calling
// thread keeps its event loop turning: the windows repaint and their timers run, but no key or mouse input
// is handled until the step has ended, as when the step blocked the window.
void RunWhilePainting(const std::function<void()>& work);

// Lets the windows paint what changed before the next long step; input stays queued.
void PumpEvents();

// Starts the program of a command line and waits for it to end, the windows painting meanwhile.
platform::os::StartResult RunAndWait(std::string_view commandLine);

} // namespace maintenance
