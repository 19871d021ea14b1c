// The operations popup as the main window runs it: the entries a row shows, and the custom commands
// defined in the parameters really starting.

#include "console/main/main_window.h"
#include "core/data/globals.h"
#include "platform/messages/message.h"
#include "platform/messages/next_answers.h"
#include "platform/os/command_line.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/ui/browse_list.h"
#include "program_folder.h"
#include "support/ui_popup_answerer.h"
#include "support/ui_window_actions.h"
#include "support/ui_window_script.h"

#include <gmock/gmock.h>

namespace {

using platform::messages::Answer;
using platform::messages::NextAnswers;
using tavlo::test::PopupAnswerer;
using tavlo::test::WindowActions;

// Each test builds a fresh main window on the test's program folder, with the year folder
// ABC/FENTAL/2021 as the row the popup acts on.
class OperationsPopupWindowTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Tests that need another command line, such as the updater test, set theirs after this.
        platform::os::SetCommandLine("tavlo /neterrors");
        MakeFolders({"ABC/FENTAL/2021"});
    }

    // Opens the popup on the year list's row and answers it with the path of captions; the window's
    // custom commands are passed to check.
    void ChooseInPopup(const std::vector<std::string>& path, std::vector<std::string>* topCaptions = nullptr,
                       std::vector<CustomCommand>* commands = nullptr, std::vector<std::string>* years = nullptr) {
        MainWindow window(Root().string() + platform::os::kSeparator);
        // The answerer exists before the button is pressed, so it is in place when the popup opens
        // and answers it with the captions of path, from the top list down into a sub-list.
        auto answerer = std::make_unique<PopupAnswerer>(path);
        tavlo::test::RunWindowScript(
            window, {
                        [&] { window.PressButton("?BUTTON:ISLEMLER"); },
                        [&] {
                            // An empty path leaves the popup unanswered, so only the captions and
                            // the window's state are read.
                            EXPECT_TRUE(answerer->Answered() || path.empty());
                            if (topCaptions != nullptr) {
                                *topCaptions = answerer->TopCaptions();
                            }
                            if (commands != nullptr) {
                                *commands = window.CustomCommands();
                            }
                            if (years != nullptr) {
                                // The year list is read after the chosen entry has run, so a test
                                // sees the rows as they stand once the entry's work is done.
                                for (const auto& row : window.ControlAs<platform::ui::BrowseList>("?LIST:3")->Rows()) {
                                    years->push_back(row.cells.at(0));
                                }
                            }
                        },
                    });
    }
};

TEST_F(OperationsPopupWindowTest, RowWithoutCustomCommandsEndsWithTheUpgrade) {
    std::vector<std::string> top;
    // Nothing is chosen; "-" stands for a separator in the collected captions.
    ChooseInPopup({}, &top);
    const std::vector<std::string> expected{"Güncelleme Kontrolü",
                                            "-",
                                            "Yedek (ABC-FENTAL-2021)",
                                            "Şirket Yedeği (ABC)",
                                            "Yıl Yedeği (2021)",
                                            "-",
                                            "Devir",
                                            "-",
                                            "Veritabanı Yükselt"};
    EXPECT_EQ(top, expected);
}

// Only the valid parameters give commands, numbered without gaps in the order of their parameters.
TEST_F(OperationsPopupWindowTest, CustomCommandsComeFromTheParameters) {
    // OzelMenu3 has three parts, OzelMenu4 an empty caption and OzelMenu7 an empty command, so
    // only OzelMenu2 and OzelMenu5 give commands. Numbers 1 and 6 are not set.
    SetParameter("OzelMenu2", "İkinci|ikinci.exe");
    SetParameter("OzelMenu3", "Üç|parça|fazla");
    SetParameter("OzelMenu4", "|bos-baslik.exe");
    SetParameter("OzelMenu5", "Beşinci|besinci.exe 1 2");
    SetParameter("OzelMenu7", "Boş komut|");
    std::vector<std::string> top;
    std::vector<CustomCommand> commands;
    ChooseInPopup({}, &top, &commands);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].caption, "İkinci");
    EXPECT_EQ(commands[0].commandLine, "ikinci.exe");
    EXPECT_EQ(commands[1].caption, "Beşinci");
    EXPECT_EQ(commands[1].commandLine, "besinci.exe 1 2");
    // The nine fixed entries are followed by a separator and the sub-list that holds the two
    // commands.
    ASSERT_EQ(top.size(), 11u);
    EXPECT_EQ(top[9], "-");
    EXPECT_EQ(top[10], "Diğer İşlemler");
}

// A caption "-" is an entry like any other: the command after it starts its own command line, and the
// last command stays reachable.
TEST_F(OperationsPopupWindowTest, ChosenCustomCommandStarts) {
    // A single record shows that only the chosen command started and not the entry captioned "-".
    // The quoted "iki kelime" arrives as one argument.
    const std::string dash = InstallStandIn("tire").string();
    const std::string last = InstallStandIn("son").string();
    SetParameter("OzelMenu1", "-|" + dash + " birinci");
    SetParameter("OzelMenu2", "Son İş|" + last + " ikinci \"iki kelime\"");
    ChooseInPopup({"Diğer İşlemler", "Son İş"});
    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (std::vector<std::string>{last, "ikinci", "iki kelime"}));
}

// Entry 1 opens the updater: in debug mode it asks first, and No keeps it from connecting.
TEST_F(OperationsPopupWindowTest, FirstEntryOpensTheUpdater) {
    // /DEBUG makes the updater ask before it connects, and the No answer stops it there.
    platform::os::SetCommandLine("tavlo /DEBUG /neterrors");
    NextAnswers answerer({Answer::No});
    ChooseInPopup({"Güncelleme Kontrolü"});
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Orvak Güncelleme");
    // The archive folder is there even though No was answered.
    EXPECT_TRUE(std::filesystem::is_directory(Root() / "OrvakUpdate" / "Archive"));
    // Glo is global state, and Debug is reset so that later tests do not run in debug mode.
    Glo.Debug = 0;
}

TEST_F(OperationsPopupWindowTest, CustomCommandThatCannotStartIsReported) {
    SetParameter("OzelMenu1", "Kayıp|kayip-program-yok --x");
    NextAnswers answerer;
    ChooseInPopup({"Diğer İşlemler", "Kayıp"});
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().icon, platform::messages::MessageIcon::Exclamation);
    // rfind at position 0 checks that the text begins with the command line followed by
    // "başlatılamadı.".
    EXPECT_EQ(answerer.First().text.rfind("kayip-program-yok --x başlatılamadı.", 0), 0u) << answerer.First().text;
}

// "Devir" warns first, then opens the transfer on the row's register records; the lists show the new year
// the transfer registered.
TEST_F(OperationsPopupWindowTest, DevirWarnsThenTransfersTheRowAndTheListsFollow) {
    MakeFolders({"ABC/FENTAL/2024"});
    tavlo::test::WriteText(Root() / "ABC/FENTAL/2024/Bordro.Kvt", "veri");
    InstallStandIn("Zemlor2025.exe");
    NextAnswers answerer;
    std::string heading;
    // Acts on the window titled "Yıl Sonu İşlemleri" when it opens: it reads the heading and
    // clicks ?BUTTON2. Done() then shows that the window appeared.
    WindowActions transfer("Yıl Sonu İşlemleri", {[&](QWidget& window) {
                               heading = tavlo::test::TextOf(window, "?STRING4");
                               tavlo::test::ClickControl(window, "?BUTTON2");
                           }});
    std::vector<std::string> years;
    ChooseInPopup({"Devir"}, nullptr, nullptr, &years);
    EXPECT_TRUE(transfer.Done());
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Yıl Sonu İşlemleri");
    EXPECT_EQ(answerer.First().text, "Bu işlem öncesinde tüm kullanıcıların programdan çıktığına emin olunuz.");
    EXPECT_EQ(answerer.First().icon, platform::messages::MessageIcon::Tick);
    EXPECT_EQ(answerer.First().buttons.size(), 1u);
    EXPECT_EQ(heading, "FENTAL Paket Programı Yıl Sonu İşlemleri");
    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0],
              (std::vector<std::string>{"Zemlor2025.exe", "Path=" + (Root() / "ABC/FENTAL/2025").string(), "/Kapat"}));
    // The list shows the newly registered 2025 first, then the existing years in descending order.
    EXPECT_THAT(years, testing::ElementsAre("2025", "2024", "2021"));
}

// "Veritabanı Yükselt" hands over the row's year folder and the owner name of its module: the payroll's
// between single quotes, the other modules' as it stands.
TEST_F(OperationsPopupWindowTest, UpgradeGetsTheYearFolderAndTheOwnerNameOfTheRowsModule) {
    // FENTAL is the payroll row and gets the payroll owner name between single quotes. The LOPREN
    // row gets the module owner name unquoted.
    platform::settings::Deployment().payrollOwnerName = "Bordro Sahibi";
    platform::settings::Deployment().moduleOwnerName = "Modül Sahibi";
    MakeFolders({"araclar"});
    const std::string tool = InstallStandIn("araclar/BUTIL.EXE").string();
    const std::pair<const char*, const char*> rows[] = {{"ABC/FENTAL/2021", "/O'Bordro Sahibi'"},
                                                        {"XYZ/LOPREN/2019", "/OModül Sahibi"}};
    for (const auto& [row, owner] : rows) {
        SCOPED_TRACE(row);
        // Removing the previous round's company leaves only this round's row in the list.
        std::filesystem::remove_all(Root() / "ABC");
        MakeFolders({row});
        const std::string file = (Root() / row / "A.DAT").string();
        tavlo::test::WriteText(file, "a");
        Glo.BUTIL_Path = (Root() / "araclar").string();
        NextAnswers answerer({Answer::Yes});
        WindowActions upgrade("Veritabanı Güvenliği Yükseltme",
                              {[](QWidget& window) { tavlo::test::ClickControl(window, "?OK"); }});
        ChooseInPopup({"Veritabanı Yükselt"});
        EXPECT_TRUE(upgrade.Done());
        // The tool is run twice on the row's file: once to clear the owner and once to set it with
        // the added "2".
        const auto records = StandInRecords(2);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_THAT(records[0], testing::ElementsAre(tool, "-clrowner", file, owner));
        EXPECT_THAT(records[1], testing::ElementsAre(tool, "-setowner", file, owner, "2"));
        // The records file and the row's folder are removed so the next round starts with no
        // records and a list that has only its own row.
        std::filesystem::remove(Root() / "stand-in.txt");
        std::filesystem::remove_all(Root() / row);
    }
}

} // namespace
