// The running-copy check with real processes: a second start of the same program file finds the first and
// makes it restore its window; a program file of another name runs on its own.
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/os/paths.h"
#include "platform/ui/window_helper.h"
#include "running_copy_process.h"

namespace ui_test {
namespace {

std::string WindowHelperChannel(const std::string& folder, const std::string& session, const std::string& program) {
    return folder + "/" + platform::ui::WindowHelper::ChannelName(platform::os::UserName(), session, program);
}

constexpr int kWaitMs = kProbeWaitMs;

TEST(RunningCopy, ASecondStartFindsTheFirstAndRestoresItsWindow) {
    QTemporaryDir folder;
    Probe first(CopyAs(folder, "tavlo_probe_a"));
    ASSERT_TRUE(first.WaitForLine("listening"));

    QTemporaryDir other; // the same file name in another folder and in other letter case is the same program
    Probe second(CopyAs(other, "TAVLO_PROBE_A"));
    ASSERT_TRUE(second.process.waitForFinished(kWaitMs));
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(second.process.readAllStandardOutput().contains("found"));

    ASSERT_TRUE(first.WaitForLine("restored"));
    ASSERT_TRUE(first.process.waitForFinished(kWaitMs));
    EXPECT_EQ(first.process.exitCode(), 3);
}

TEST(RunningCopy, AnotherProgramFileIsNotACopy) {
    QTemporaryDir folder;
    Probe first(CopyAs(folder, "tavlo_probe_b"));
    ASSERT_TRUE(first.WaitForLine("listening"));
    Probe unrelated(CopyAs(folder, "tavlo_probe_c"));
    EXPECT_TRUE(unrelated.WaitForLine("listening")) << "it becomes the first copy of its own name";
}

TEST(RunningCopy, TheChannelNameFoldsTheProgramNamesCaseAndNamesUserAndSession) {
    using platform::ui::WindowHelper;
    EXPECT_EQ(WindowHelper::ChannelName("ayse", "3", "TAVLO"), WindowHelper::ChannelName("ayse", "3", "tavlo"));
    EXPECT_NE(WindowHelper::ChannelName("ayse", "3", "tavlo"), WindowHelper::ChannelName("mehmet", "3", "tavlo"));
    EXPECT_NE(WindowHelper::ChannelName("ayse", "3", "tavlo"), WindowHelper::ChannelName("ayse", "4", "tavlo"));
    EXPECT_NE(WindowHelper::ChannelName("ayse", ":0", "tavlo"), WindowHelper::ChannelName("ayse", ":1", "tavlo"));
}

// A copy open in one log-on session does not keep a start in another session of the same user from opening:
// by the session's id where the system sets one, else by the display. The channel lies in the user's
// private runtime folder.
TEST(RunningCopy, ACopyInAnotherSessionOrOnAnotherDisplayIsNoCopy) {
    struct Case {
        const char* name;
        const char* variable;
        const char* first;
        const char* second;
    };
    const Case cases[] = {{"session id", "XDG_SESSION_ID", "7", "8"}, {"display", "DISPLAY", ":7", ":8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder, runtime;
        ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.remove(QStringLiteral("XDG_SESSION_ID"));
        environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.first));
        const QString program = CopyAs(folder, "tavlo_probe_s");
        Probe first(program, environment);
        ASSERT_TRUE(first.WaitForLine("listening"));
        const QString channel =
            QString::fromStdString(WindowHelperChannel(runtime.path().toStdString(), c.first, "tavlo_probe_s"));
        EXPECT_TRUE(QFileInfo(channel).exists()) << channel.toStdString();

        environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.second));
        Probe other(program, environment);
        EXPECT_TRUE(other.WaitForLine("listening")) << "a copy of another session keeps this one from opening";

        environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.first));
        Probe same(program, environment);
        ASSERT_TRUE(same.process.waitForFinished(kWaitMs));
        EXPECT_TRUE(same.process.readAllStandardOutput().contains("found"));
    }
}

} // namespace
} // namespace ui_test
