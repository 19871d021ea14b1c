// Long steps keep the event loop turning: a program run that only ends when a timer of the window's
// thread has fired can end at all only if the windows go on being served while it runs.

#include "held_stand_in.h"
#include "maintenance/run_and_wait.h"
#include "program_folder.h"

#include <QLabel>

namespace {

class RunAndWaitTest : public ProgramFolderTest {};

TEST_F(RunAndWaitTest, WaitForAProgramServesTheWindowsMeanwhile) {
    const std::string program = InstallStandIn("bekleyen").string();
    QLabel label("Bekleniyor");
    label.show();
    int paintsWhileWaiting = 0;
    HeldStandIn held(Root(), [&] {
        label.setText("Hâlâ çalışıyor");
        label.repaint();
        ++paintsWhileWaiting;
    });
    const platform::os::StartResult result = maintenance::RunAndWait(program + " bir \"iki üç\"");
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(paintsWhileWaiting, 1);
    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (std::vector<std::string>{program, "bir", "iki üç"}));
    // The stand-in was released by the timer, not by its own time running out.
    EXPECT_TRUE(held.Released());
}

TEST_F(RunAndWaitTest, ExitCodeAndFailedStartComeBack) {
    const std::string program = InstallStandIn("cikan").string();
    tavlo::test::EnvironmentChange exitCode("TAVLO_STAND_IN_EXIT", "7");
    EXPECT_EQ(maintenance::RunAndWait(program).exitCode, 7);
    const platform::os::StartResult missing = maintenance::RunAndWait("olmayan-program-xyz");
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());
}

} // namespace
