// The running-copy check with real processes: a second start of the same program file finds the first and
// makes it restore its window; a program file of another name runs on its own.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ui/window_helper.h"
#include "running_copy_process.h"

namespace ui_test {
namespace {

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

TEST(RunningCopy, TheChannelNameFoldsTheProgramNamesCase) {
    EXPECT_EQ(platform::ui::WindowHelper::ChannelName("ayse", "TAVLO"),
              platform::ui::WindowHelper::ChannelName("ayse", "tavlo"));
    EXPECT_NE(platform::ui::WindowHelper::ChannelName("ayse", "tavlo"),
              platform::ui::WindowHelper::ChannelName("mehmet", "tavlo"));
}

} // namespace
} // namespace ui_test
