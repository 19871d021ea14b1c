// The popup's three backup entries as the main window runs them: the warning, the archive each writes, the
// refresh afterwards, and none after a backup that stopped at a missing backup folder.

#include "console/main/main_window.h"
#include "platform/messages/message.h"
#include "platform/messages/next_answers.h"
#include "platform/os/command_line.h"
#include "platform/os/paths.h"
#include "program_folder.h"
#include "support/ui_popup_answerer.h"
#include "support/ui_window_script.h"

#include <filesystem>

namespace {

using platform::messages::NextAnswers;
using tavlo::test::PopupAnswerer;
namespace fs = std::filesystem;

// Records the window's refreshes after the popup was opened.
class RefreshWatch : public platform::ui::EventTaker {
public:
    bool TakeEvent(const platform::ui::Event&) override { return false; }
    void OnRefresh(bool force) override { refreshes.push_back(force); }
    void OnWindowDestroyed() override {}
    std::vector<bool> refreshes;
};

class BackupEntriesWindowTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        platform::os::SetCommandLine("tavlo /neterrors");
        MakeFolders({"ABC/FENTAL/2021"});
        tavlo::test::WriteText(Root() / "ABC/FENTAL/2021/VERI.DAT", "bordro");
    }

    // Chooses the popup entry with this caption on the year list's row; the messages shown and the
    // refreshes that followed.
    std::vector<platform::messages::ShownMessage> Choose(const std::string& caption, std::vector<bool>& refreshes) {
        // The watch outlives the window, which may still hold it when a script stops short.
        RefreshWatch watch;
        MainWindow window(Root().string() + platform::os::kSeparator);
        std::unique_ptr<PopupAnswerer> popup;
        NextAnswers answerer;
        tavlo::test::RunWindowScript(window,
                                     {
                                         [&] {
                                             window.AddTaker(&watch);
                                             popup = std::make_unique<PopupAnswerer>(std::vector<std::string>{caption});
                                             window.PressButton("?BUTTON:ISLEMLER");
                                         },
                                         [&] {
                                             EXPECT_TRUE(popup->Answered());
                                             window.RemoveTaker(&watch);
                                         },
                                     });
        refreshes = watch.refreshes;
        return answerer.Shown();
    }
};

TEST_F(BackupEntriesWindowTest, EachEntryWarnsWritesItsArchiveAndRefreshes) {
    const struct {
        const char* caption;
        const char* archive;
    } cases[] = {
        {"Yedek (ABC-FENTAL-2021)", "ABC/FENTAL/yedek_2021.zip"},
        {"Şirket Yedeği (ABC)", "yedek_ABC.zip"},
        {"Yıl Yedeği (2021)", "yedek_2021.zip"},
    };
    for (const auto& c : cases) {
        std::vector<bool> refreshes;
        const auto shown = Choose(c.caption, refreshes);
        ASSERT_EQ(shown.size(), 1u) << c.caption;
        EXPECT_EQ(shown[0].title, "Veri Yedeklemesi");
        EXPECT_EQ(shown[0].text, "Bu işlem öncesinde tüm kullanıcıların programdan çıktığına emin olunuz.");
        EXPECT_EQ(shown[0].icon, platform::messages::MessageIcon::Tick);
        EXPECT_TRUE(fs::exists(Root() / c.archive)) << c.caption;
        EXPECT_EQ(refreshes, std::vector<bool>{true}) << c.caption;
    }
}

TEST_F(BackupEntriesWindowTest, MissingBackupFolderEndsTheHandlingWithoutRefresh) {
    SetParameter("YedeklemeKlasoru", (Root() / "yok").string());
    std::vector<bool> refreshes;
    const auto shown = Choose("Şirket Yedeği (ABC)", refreshes);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "Yedek Alınamıyor");
    EXPECT_TRUE(refreshes.empty());
    EXPECT_FALSE(fs::exists(Root() / "yedek_ABC.zip"));
}

} // namespace
