#include "support/ui_window_script.h"

#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavlo::test {

namespace {

// Long enough for a slow machine under the sanitizers, short enough that a stuck window fails its test
// instead of the whole run's time limit.
constexpr int kWatchdogMilliseconds = 15000;

class Script {
public:
    Script(platform::ui::WindowController& window, std::vector<std::function<void()>> steps, bool closeAfter)
        : window_(window), steps_(std::move(steps)), closeAfter_(closeAfter) {}

    // The timer belongs to the script's own context object: once the script ends, a pending timer is dropped
    // instead of calling a freed script.
    void Schedule() {
        QTimer::singleShot(0, &context_, [this] { RunNext(); });
    }

    std::size_t StepsRun() const { return next_; }

private:
    bool Idle() const {
        return window_.Running() && window_.PendingEvents() == 0 &&
               window_.CurrentEvent().kind == platform::ui::EventKind::None;
    }

    void RunNext() {
        if (!Idle()) {
            Schedule();
            return;
        }
        if (next_ == steps_.size()) {
            if (closeAfter_ && !closePosted_) {
                closePosted_ = true;
                window_.PostClose();
            }
            return;
        }
        steps_[next_++]();
        Schedule();
    }

    platform::ui::WindowController& window_;
    std::vector<std::function<void()>> steps_;
    bool closeAfter_;
    bool closePosted_ = false;
    std::size_t next_ = 0;
    QObject context_;
};

} // namespace

WindowScriptRun RunWindowScript(platform::ui::WindowController& window, std::vector<std::function<void()>> steps,
                                bool closeAfter) {
    const std::size_t count = steps.size();
    Script script(window, std::move(steps), closeAfter);
    WindowScriptRun run;
    QObject watchdogContext;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &watchdogContext, [&window, &run] {
        run.timedOut = true;
        window.PostClose();
    });
    watchdog.start(kWatchdogMilliseconds);
    script.Schedule();
    run.response = window.Execute();
    watchdog.stop();
    run.stepsRun = script.StepsRun();
    EXPECT_EQ(run.stepsRun, count) << "the window closed before every step of its script ran";
    EXPECT_FALSE(run.timedOut) << "the window did not close; the watchdog closed it";
    return run;
}

} // namespace tavlo::test
