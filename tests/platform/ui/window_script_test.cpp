// The suite's window script: it must fail a test whose window closed before every step ran, and a timer it
// left pending must not outlive it.

#include "support/ui_recording_window.h"
#include "support/ui_window_script.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace ui_test {
namespace {

TEST(WindowScript, RunsEveryStepInOrderAndClosesTheWindow) {
    RecordingWindow window;
    std::vector<int> order;
    const tavlo::test::WindowScriptRun run = tavlo::test::RunWindowScript(
        window, {[&] { order.push_back(1); }, [&] { order.push_back(2); }, [&] { order.push_back(3); }});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(run.stepsRun, 3u);
    EXPECT_FALSE(run.timedOut);
    EXPECT_FALSE(window.Running());
}

TEST(WindowScript, FailsWhenTheWindowClosesBeforeEveryStepRan) {
    struct Case {
        const char* name;
        int setupLevel;
        std::size_t expectedRun;
    };
    const Case cases[] = {
        {"a step closes the window", kLevelGoOn, 1},
        {"Setup refuses", kLevelRefuse, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow window;
        window.setupLevel = c.setupLevel;
        bool laterStepRan = false;
        tavlo::test::WindowScriptRun run;
        EXPECT_NONFATAL_FAILURE(
            run = tavlo::test::RunWindowScript(window, {[&] { window.PostClose(); }, [&] { laterStepRan = true; }}),
            "before every step of its script ran");
        EXPECT_FALSE(laterStepRan);
        EXPECT_EQ(run.stepsRun, c.expectedRun);
        // A zero-time timer still pending when the script ended must be dropped with it, not call it.
        QElapsedTimer spin;
        spin.start();
        while (spin.elapsed() < 50) {
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(laterStepRan);
    }
}

} // namespace
} // namespace ui_test
