/*
 * Runs the program with real offscreen message boxes to check that a missing deployment file ends
 * it at once. The next-answer hook answers the box and records it, so the test can check its
 * title, its text and its single button.
 */
#include "app/program_main.h"

#include "app_fixture.h"
#include "platform/messages/next_answers.h"
#include "platform/os/command_line.h"
#include "platform/ui/application.h"

namespace {

using app::kDeploymentFailureStatus;
using app::RunProgram;

// The program as the executable runs it: the window layer's application shows the messages as real
// message boxes (offscreen), which the next-answer hook reads and answers.
class ProgramWithWindows : public ProgramFolder {
protected:
    // Builds one window application for the whole suite, before any test runs the program.
    static void SetUpTestSuite() {
        // Static storage keeps argc and argv valid for as long as the application that was given
        // them exists.
        static int argc = 1;
        static char name[] = "tavlo";
        static char* argv[] = {name, nullptr};
        application_ = new platform::ui::Application(argc, argv);
    }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
    }
    static platform::ui::Application* application_;
};

platform::ui::Application* ProgramWithWindows::application_ = nullptr;

TEST_F(ProgramWithWindows, AMissingDeploymentIsShownInAMessageBoxAndEndsTheProgram) {
    std::filesystem::remove(deployment_);
    platform::os::SetCommandLine("tavlo /netnolog");
    platform::messages::NextAnswers answerer({platform::messages::Answer::Ok});
    bool windowRan = false;
    const int status = RunProgram([&] {
        windowRan = true;
        return true;
    });
    EXPECT_EQ(status, kDeploymentFailureStatus);
    EXPECT_FALSE(windowRan);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    const platform::messages::ShownMessage shown = answerer.First();
    EXPECT_EQ(shown.title, "Kurulum Ayarları Hatası");
    // rfind at position 0 finds only a match at the start, so this checks that the text begins
    // with the message and the file's path.
    EXPECT_EQ(shown.text.rfind("Kurulum ayarları dosyası bulunamadı:\n" + deployment_ + "\n", 0), 0u) << shown.text;
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"&Tamam"}));
}

} // namespace
