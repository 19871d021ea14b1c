// The end of the session inside a process: the probe's windows and its waiting question box.
#include <QProcess>
#include <gtest/gtest.h>

namespace ui_test {
namespace {

// The box is answered as its Escape answers (No), the popup closes without a choice (0).
TEST(SessionEnd, SignalClosesWhatWaitsForTheUserAndEveryRunningWindowInnermostFirst) {
    // Each case gives the probe's argument and the line it must print once the signal has closed
    // what waited for the user.
    struct Case {
        const char* mode;
        const char* closed;
    };
    for (const Case& c : {Case{"box", "answer=no\n"}, Case{"popup", "chosen=0\n"}}) {
        QProcess probe;
        // The probe raises SIGTERM on itself once its box or popup is showing, so the test sends
        // no signal and only starts it and reads its output.
        probe.start(QStringLiteral(SESSION_END_PROBE), {QString::fromLatin1(c.mode)});
        // Thirty seconds is longer than the probe's own twenty-second fallback, so a stuck probe
        // shows up as exit code 3 below rather than as a timeout here.
        ASSERT_TRUE(probe.waitForFinished(30000)) << c.mode;
        // NormalExit means the probe returned from main rather than being ended by SIGTERM's
        // default action.
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << c.mode;
        EXPECT_EQ(probe.exitCode(), 0) << c.mode << " " << probe.readAllStandardError().toStdString();
        // The whole output is compared at once, so the order proves that inner closes before owner
        // and that "later", whose loop starts after the signal, opens and closes straight away,
        // each Execute answering 2.
        EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).toStdString(), std::string("owner opened\n"
                                                                                              "inner opened\n") +
                                                                                      c.closed +
                                                                                      "inner closes\n"
                                                                                      "inner response=2\n"
                                                                                      "owner closes\n"
                                                                                      "owner response=2\n"
                                                                                      "later opened\n"
                                                                                      "later closes\n"
                                                                                      "later response=2\n");
    }
}

} // namespace
} // namespace ui_test
