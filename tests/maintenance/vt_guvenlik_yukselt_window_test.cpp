// The security upgrade window with real widgets: the state rule after each way of setting the tool folder,
// the search, the confirmation, and the runs of a stand-in maintenance program on a real year folder.

#include "core/data/globals.h"
#include "held_stand_in.h"
#include "maintenance/vt_guvenlik_yukselt_window.h"
#include "platform/messages/next_answers.h"
#include "platform/os/paths.h"
#include "platform/settings/ini_manager.h"
#include "platform/store/error_manager.h"
#include "program_folder.h"
#include "support/ui_window_actions.h"
#include "support/ui_window_script.h"

#include <gmock/gmock.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::messages::Answer;
using platform::messages::MessageIcon;
using platform::messages::NextAnswers;
using testing::ElementsAre;

// The info text expected whenever the tool folder is empty or lacks BUTIL.EXE, as the "bos" folder
// does.
constexpr const char* kMissing = "İşleme başlamak için önce BUTIL aracının klasörünü belirlemelisiniz.";
// The single quotes are part of the owner value. The tests check that this name never appears in
// any message shown.
constexpr const char* kOwner = "'Gizli Bordro'";

class UpgradeWindowTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ini_.Setup(platform::os::ToNative(".\\tavlo.INI"), 0, 0);
        platform::settings::SetGlobalIniManager(&ini_);
        MakeFolders({"ABC/FENTAL/2024", "araclar/bin", "bos"});
        year = (Root() / "ABC/FENTAL/2024").string();
        toolFolder = (Root() / "araclar/bin").string();
        tool = InstallStandIn("araclar/bin/BUTIL.EXE").string();
    }
    void TearDown() override {
        // The global pointer is cleared before ini_ is destroyed along with the fixture.
        platform::settings::SetGlobalIniManager(nullptr);
        ProgramFolderTest::TearDown();
    }

    // Runs the window on the year folder with these steps; the search looks below the program folder. A window
    // whose work ends it closes by itself (closeAfter false), else it is closed after the steps.
    int Run(std::vector<std::function<void()>> steps, const std::string& yearFolder = {}, bool closeAfter = true) {
        // Each call builds a new window that replaces the previous one. The owner is read at this
        // point, so a test must change owner before calling Run. The third argument is the root
        // the search looks under.
        window = std::make_unique<maintenance::VTGuvenlikYukseltWindow>(yearFolder.empty() ? year : yearFolder, owner,
                                                                        Root().string());
        return tavlo::test::RunWindowScript(*window, std::move(steps), closeAfter).response;
    }

    struct State {
        bool ok;
        bool search;
        std::string info;
        std::string entry;
    };
    // OK and search are read by control name, along with the info text and the entry.
    State Now() const {
        return {window->IsEnabled("?OK"), window->IsEnabled("?BUTTON:TARA"), window->Text("?GLO:INFO"),
                window->Text("?GLO:BUTIL_PATH")};
    }
    // The info text expected once a tool folder is in place; it is built from the year folder.
    std::string Found() const { return year + " klasörünün veritabanı güvenliği yükseltilecek."; }

    // The entry is cleared so the new text replaces the old, and Return commits it the way a user
    // leaving the entry would.
    void TypeAndLeave(const std::string& text) {
        auto* entry = window->ControlAs<QLineEdit>("?GLO:BUTIL_PATH");
        entry->clear();
        QTest::keyClicks(entry, QString::fromStdString(text));
        QTest::keyClick(entry, Qt::Key_Return);
    }

    platform::settings::IniManager ini_;
    std::unique_ptr<maintenance::VTGuvenlikYukseltWindow> window;
    std::string year, toolFolder, tool;
    std::string owner = kOwner;
};

// Search is expected to be enabled exactly when OK is disabled.
void ExpectState(const auto& state, bool ok, const std::string& info, const std::string& entry) {
    EXPECT_EQ(state.ok, ok);
    EXPECT_EQ(state.search, !ok);
    EXPECT_EQ(state.info, info);
    EXPECT_EQ(state.entry, entry);
}

TEST_F(UpgradeWindowTest, StateRuleFollowsTheToolFolder) {
    Run({
        [&] { ExpectState(Now(), false, kMissing, ""); },
        [&] { TypeAndLeave(toolFolder); },
        [&] {
            // An accepted typed folder is also stored in Glo.BUTIL_Path.
            ExpectState(Now(), true, Found(), toolFolder);
            EXPECT_EQ(Glo.BUTIL_Path, toolFolder);
        },
        [&] { TypeAndLeave((Root() / "bos").string()); },
        [&] { ExpectState(Now(), false, kMissing, (Root() / "bos").string()); },
    });
    // A tool folder kept from an earlier run counts at once.
    Glo.BUTIL_Path = toolFolder;
    // Glo.BUTIL_Path is global state, so the value set above carries into the next window.
    Run({[&] { ExpectState(Now(), true, Found(), toolFolder); }});
}

TEST_F(UpgradeWindowTest, FolderChooserSetsOrEmptiesTheToolFolder) {
    // Starts from a folder without the tool so the chooser's effect can be seen.
    Glo.BUTIL_Path = (Root() / "bos").string();
    std::unique_ptr<tavlo::test::WindowActions> chooser;
    Run({
        [&] {
            // The chooser dialog is found by its title, and the action sets the tool folder and
            // accepts. The outer pointer keeps the actions alive while the button's dialog is
            // open.
            chooser = std::make_unique<tavlo::test::WindowActions>(
                "BUTIL Klasörünü Seçin", std::vector<std::function<void(QWidget&)>>{[&](QWidget& widget) {
                    auto& dialog = static_cast<QFileDialog&>(widget);
                    dialog.setDirectory(QString::fromStdString(toolFolder));
                    dialog.selectFile(QString::fromStdString(toolFolder));
                    static_cast<QDialog&>(dialog).accept();
                }});
            window->PressButton("?LOOKUPFILE");
        },
        [&] { ExpectState(Now(), true, Found(), toolFolder); },
        [&] {
            // Cancelling the chooser empties the tool folder in both the entry and Glo.BUTIL_Path,
            // instead of keeping the earlier choice.
            chooser = std::make_unique<tavlo::test::WindowActions>(
                "BUTIL Klasörünü Seçin", std::vector<std::function<void(QWidget&)>>{
                                             [](QWidget& widget) { static_cast<QDialog&>(widget).reject(); }});
            window->PressButton("?LOOKUPFILE");
        },
        [&] {
            ExpectState(Now(), false, kMissing, "");
            EXPECT_EQ(Glo.BUTIL_Path, "");
        },
    });
}

// The search starts afresh from a folder that lacks the tool, and ends in either state.
TEST_F(UpgradeWindowTest, SearchFindsTheToolOrLeavesTheFolderEmpty) {
    // The search is checked from a folder without the tool, so a success can only come from the
    // search itself.
    Glo.BUTIL_Path = (Root() / "bos").string();
    Run({
        [&] { window->PressButton("?BUTTON:TARA"); },
        [&] { ExpectState(Now(), true, Found(), toolFolder); },
    });
    fs::remove(tool);
    Glo.BUTIL_Path.clear();
    Run({
        [&] { window->PressButton("?BUTTON:TARA"); },
        [&] { ExpectState(Now(), false, kMissing, ""); },
    });
}

TEST_F(UpgradeWindowTest, NoToTheConfirmationLeavesEverythingAsItWas) {
    tavlo::test::WriteText(year + "/A.DAT", "a");
    Glo.BUTIL_Path = toolFolder;
    // The single No answers the confirmation. The second step running proves the window stayed
    // open afterwards.
    NextAnswers answerer({Answer::No});
    bool stayedOpen = false;
    Run({[&] { window->PressButton("?OK"); }, [&] { stayedOpen = true; }});
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Veritabanı Yükseltme");
    EXPECT_EQ(answerer.First().icon, MessageIcon::Question);
    // The confirmation names the year folder on a line of its own.
    EXPECT_EQ(answerer.First().text,
              "Veritabanı yükseltme işlemi sırasında aşağıdaki klasörde çalışan olmamalıdır.\n" + year +
                  "\n\n* Bu işlem sırasında üst üste ekranlar açılıp kapanacaktır. Lütfen işlem sonuçlanana kadar "
                  "bekleyiniz.\n\nDevam etmek istediğinize emin misiniz?");
    EXPECT_TRUE(NoStandInRan());
}

// Three files give six runs in the order of their attribute bytes, each clear followed by its set, and the
// window closes as completed after the notice.
TEST_F(UpgradeWindowTest, YesRunsTheMaintenanceProgramTwicePerFile) {
    for (const char* name : {"C.DAT", "A.DAT", "B.DAT"}) {
        tavlo::test::WriteText(year + "/" + name, name);
    }
    // Read-only A.DAT sorts after B and C by its attribute byte, and the hidden .gizli gets no
    // run.
    fs::permissions(year + "/A.DAT", fs::perms::owner_read);
    tavlo::test::WriteText(year + "/.gizli", "h");
    Glo.BUTIL_Path = toolFolder;
    NextAnswers answerer({Answer::Yes});
    // closeAfter is false, so the window must close itself after the notice and return the
    // completed response.
    EXPECT_EQ(Run({[&] { window->PressButton("?OK"); }}, {}, false), platform::ui::kResponseCompleted);
    const auto records = StandInRecords(6);
    ASSERT_EQ(records.size(), 6u);
    const std::vector<std::string> order{"B.DAT", "C.DAT", "A.DAT"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string file = year + "/" + order[i];
        EXPECT_THAT(records[2 * i], ElementsAre(tool, "-clrowner", file, "/O'Gizli Bordro'"));
        EXPECT_THAT(records[2 * i + 1], ElementsAre(tool, "-setowner", file, "/O'Gizli Bordro'", "2"));
    }
    // Glo.Info keeps the last progress text, which is the third file's.
    EXPECT_EQ(Glo.Info, "(3/3) " + year + "/A.DAT yükseltiliyor...");
    ASSERT_EQ(answerer.Shown().size(), 2u);
    EXPECT_EQ(answerer.Shown()[1].text,
              "Veritabanı yükseltme işlemi tamamlanmıştır. Normal çalışmanıza devam edebilirsiniz.");
    EXPECT_EQ(answerer.Shown()[1].icon, MessageIcon::Information);
    // Neither the confirmation nor the notice contains the owner name.
    for (const auto& shown : answerer.Shown()) {
        EXPECT_EQ(shown.text.find("Gizli Bordro"), std::string::npos);
    }
}

// A blank owner name would have the maintenance program strip every file's protection: the start is refused
// before the confirmation, naming the setting that is missing, and nothing runs.
TEST_F(UpgradeWindowTest, BlankOwnerNameIsRefusedBeforeAnythingRuns) {
    // A LOPREN year folder is needed for the ModuleOwnerName cases.
    MakeFolders({"ABC/LOPREN/2024"});
    const struct {
        const char* owner;
        std::string folder;
        const char* setting;
    } cases[] = {
        {"''", year, "PayrollOwnerName"},
        {"'  '", year, "PayrollOwnerName"},
        {"", (Root() / "ABC/LOPREN/2024").string(), "ModuleOwnerName"},
        {"   ", (Root() / "ABC/LOPREN/2024").string(), "ModuleOwnerName"},
    };
    // Each case takes its setting name from the folder: FENTAL gives PayrollOwnerName and LOPREN
    // gives ModuleOwnerName. The refusal is the only message shown, so the confirmation never
    // appears.
    for (const auto& c : cases) {
        tavlo::test::WriteText(c.folder + "/A.DAT", "a");
        Glo.BUTIL_Path = toolFolder;
        // The owner must be set before Run, because the window takes it at construction.
        owner = c.owner;
        NextAnswers answerer({Answer::Yes});
        bool stayedOpen = false;
        Run({[&] { window->PressButton("?OK"); }, [&] { stayedOpen = true; }}, c.folder);
        EXPECT_TRUE(stayedOpen) << c.owner;
        ASSERT_EQ(answerer.Shown().size(), 1u) << c.owner;
        EXPECT_EQ(answerer.First().title, "Veritabanı Yükseltme");
        EXPECT_EQ(answerer.First().icon, MessageIcon::Exclamation);
        EXPECT_EQ(answerer.First().text, std::string("Kurulum ayarları dosyasının [Deployment] bölümünde ") +
                                             c.setting +
                                             " değeri boş.\nDosyaların sahip adı boş olamaz; hiçbir dosyada işlem "
                                             "yapılmadı.");
        EXPECT_TRUE(NoStandInRan()) << c.owner;
    }
}

// A set run that fails after its clear leaves the file without an owner name: the end says which files.
TEST_F(UpgradeWindowTest, FailedRunsEndWithAnExclamationNamingTheFiles) {
    tavlo::test::WriteText(year + "/A.DAT", "a");
    tavlo::test::WriteText(year + "/B.DAT", "b");
    Glo.BUTIL_Path = toolFolder;
    // Runs naming B.DAT fail, so B's runs fail while A's succeed, and all four runs still take
    // place.
    tavlo::test::EnvironmentChange fail("TAVLO_STAND_IN_FAIL_ON", "B.DAT");
    NextAnswers answerer({Answer::Yes});
    Run({[&] { window->PressButton("?OK"); }}, {}, false);
    EXPECT_EQ(StandInRecords(4).size(), 4u);
    ASSERT_EQ(answerer.Shown().size(), 2u);
    EXPECT_EQ(answerer.Shown()[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(answerer.Shown()[1].title, "Veritabanı Yükseltme");
    // B.DAT appears on a line of its own; A.DAT, which succeeded, is not listed.
    EXPECT_NE(answerer.Shown()[1].text.find("\nB.DAT\n"), std::string::npos) << answerer.Shown()[1].text;
    EXPECT_EQ(answerer.Shown()[1].text.find("A.DAT"), std::string::npos);
    EXPECT_EQ(answerer.Shown()[1].text.find("Gizli Bordro"), std::string::npos);
}

// A run that takes its time: the window goes on showing which file is being upgraded.
TEST_F(UpgradeWindowTest, WindowPaintsWhileTheProgramRuns) {
    tavlo::test::WriteText(year + "/A.DAT", "a");
    Glo.BUTIL_Path = toolFolder;
    std::string infoWhileRunning;
    HeldStandIn held(Root(), [&] { infoWhileRunning = window->Text("?GLO:INFO"); });
    NextAnswers answerer({Answer::Yes});
    Run({[&] { window->PressButton("?OK"); }}, {}, false);
    EXPECT_EQ(infoWhileRunning, "(1/1) " + year + "/A.DAT yükseltiliyor...");
    EXPECT_TRUE(held.Released());
}

TEST_F(UpgradeWindowTest, EmptyYearFolderClosesTheWindowAfterItsMessage) {
    Glo.BUTIL_Path = toolFolder;
    NextAnswers answerer;
    // A year folder of spaces counts as empty: the window shows its message and closes with no
    // steps run. The info text is still built from those spaces.
    Run({}, "   ", false);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().text, "Lütfen veritabanını yükseltmek istediğiniz şirketi seçiniz.");
    EXPECT_EQ(answerer.First().title, "Vertiabanı Güvenliği");
    EXPECT_EQ(answerer.First().icon, MessageIcon::Exclamation);
    EXPECT_EQ(Glo.Info, "    klasörünün veritabanı güvenliği yükseltilecek.");
}

TEST_F(UpgradeWindowTest, PositionIsRestoredAtTheNextOpening) {
    // The first window stores its position when it closes, and the second reads its position after
    // opening.
    Run({[&] { window->Window()->move(137, 111); }});
    QPoint restored;
    Run({[&] { restored = window->Window()->pos(); }});
    EXPECT_EQ(restored, QPoint(137, 111));
}

TEST_F(UpgradeWindowTest, CallersProcedureNameIsPutBackAtClose) {
    platform::store::GlobalErrorManager().PushProcedureName("Main");
    std::string during;
    Run({[&] { during = platform::store::GlobalErrorManager().ProcedureName(); }});
    // While the window is open, its own procedure name is on top.
    EXPECT_EQ(during, "VTGuvenlikYukselt");
    EXPECT_EQ(platform::store::GlobalErrorManager().ProcedureName(), "Main");
    // And after an upgrade that closed the window by itself.
    tavlo::test::WriteText(year + "/A.DAT", "a");
    Glo.BUTIL_Path = toolFolder;
    NextAnswers answerer({Answer::Yes});
    Run({[&] { window->PressButton("?OK"); }}, {}, false);
    EXPECT_EQ(StandInRecords(2).size(), 2u);
    // The caller's name is restored on the self-closing path too.
    EXPECT_EQ(platform::store::GlobalErrorManager().ProcedureName(), "Main");
    platform::store::GlobalErrorManager().PushProcedureName({});
}

} // namespace

namespace {

// The prompt before the folder shows whole, and Escape presses "&Kapat", as the keyboard's user expects.
TEST_F(UpgradeWindowTest, ThePromptShowsWholeAndEscapeCloses) {
    bool whole = false;
    const int response = Run({[&] {
                                 auto* prompt = window->ControlAs<QLabel>("?GLO:BUTIL_PATH:PROMPT");
                                 // Measures the word-wrapped text against the label's content
                                 // rectangle; whole means no part of the prompt is clipped.
                                 const QRect needed = prompt->fontMetrics().boundingRect(
                                     prompt->contentsRect(), int(Qt::TextWordWrap), prompt->text());
                                 whole = prompt->contentsRect().contains(needed);
                                 window->Control("?GLO:BUTIL_PATH")->setFocus(Qt::OtherFocusReason);
                                 // Escape is sent to the focused entry rather than to the window.
                                 // The window must still end cancelled and hidden.
                                 QTest::keyClick(window->Control("?GLO:BUTIL_PATH"), Qt::Key_Escape);
                             }},
                             {}, false);
    EXPECT_TRUE(whole) << "\"BUTIL Klasörü:\" is cut";
    EXPECT_EQ(response, platform::ui::kResponseCancelled);
    EXPECT_FALSE(window->Window()->isVisible());
}

} // namespace
