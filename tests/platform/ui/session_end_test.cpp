// The end of the session inside a process: the probe's windows and its waiting question box.
#include <QProcess>
#include <gtest/gtest.h>

namespace ui_test {
namespace {

TEST(SessionEnd, SignalAnswersTheWaitingBoxAndClosesEveryRunningWindowInnermostFirst) {
    QProcess probe;
    probe.start(QStringLiteral(SESSION_END_PROBE));
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).toStdString(), "owner opened\n"
                                                                              "inner opened\n"
                                                                              "answer=no\n"
                                                                              "inner closes\n"
                                                                              "inner response=2\n"
                                                                              "owner closes\n"
                                                                              "owner response=2\n"
                                                                              "later opened\n"
                                                                              "later closes\n"
                                                                              "later response=2\n");
}

} // namespace
} // namespace ui_test
