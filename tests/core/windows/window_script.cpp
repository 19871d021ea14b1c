/*
 * Drives a window by a list of steps fired from zero-delay single-shot timers. Each firing runs
 * the next step only when the window is idle; otherwise it reschedules itself. After the last step
 * it posts a close.
 */
#include "window_script.h"

#include <QTimer>

#include <memory>

namespace {

struct Script {
    platform::ui::WindowController& window;
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;

    void Schedule() {
        QTimer::singleShot(0, [this] { RunNext(); });
    }

    bool Idle() const {
        return window.Running() && window.PendingEvents() == 0 &&
               window.CurrentEvent().kind == platform::ui::EventKind::None;
    }

    void RunNext() {
        // Busy means not yet running, events still queued, or one being handled; waiting for all
        // three lets a step see what the one before it caused.
        if (!Idle()) {
            Schedule();
            return;
        }
        if (next == steps.size()) {
            window.PostClose();
            return;
        }
        steps[next++]();
        Schedule();
    }
};

} // namespace

int RunWindowScript(platform::ui::WindowController& window, std::vector<std::function<void()>> steps) {
    // The script lives until Execute returns, and Execute runs the event loop its timers fire in.
    auto script = std::make_unique<Script>(Script{window, std::move(steps)});
    script->Schedule();
    return window.Execute();
}
