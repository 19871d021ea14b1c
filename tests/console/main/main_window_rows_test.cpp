// What a double-click on a row of the main window does: start the module of a year, or, with Ctrl, open
// the row's folder in the desktop's file manager.

#include "console/main/main_window.h"
#include "console/main/shell_open.h"
#include "platform/messages/message.h"
#include "platform/messages/next_answers.h"
#include "platform/os/command_line.h"
#include "platform/os/paths.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/keys.h"
#include "program_folder.h"
#include "support/ui_popup_answerer.h"
#include "support/ui_window_script.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

namespace fs = std::filesystem;
using platform::messages::NextAnswers;
using platform::ui::BrowseList;

class MainWindowRowsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        platform::os::SetCommandLine("tavlo /neterrors");
        MakeFolders({"ABC/GARVANE/2012", "ABC/GARVANE/2011"});
        SetParameter("BirKezCalistir", "1");
    }

    static void DoubleClickRow(MainWindow& window, const char* list, int row, Qt::KeyboardModifiers modifiers) {
        auto* view = window.ControlAs<BrowseList>(list);
        const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
        // A user's double-click: the first click chooses the row, the second reaches the window.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, modifiers, centre);
    }
};

TEST_F(MainWindowRowsTest, DoubleClickOnAYearStartsItsModule) {
    const fs::path started = InstallStandIn("VKzGarvane.exe");
    MainWindow window(Root().string() + platform::os::kSeparator);
    tavlo::test::RunWindowScript(window, {[&] { DoubleClickRow(window, "?LIST:3", 1, Qt::NoModifier); }});
    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    const std::vector<std::string> expected{started.string(), "Path=" + (Root() / "ABC/GARVANE/2011").string(),
                                            "/ForceRun"};
    EXPECT_EQ(records[0], expected);
}

// Without a mouse: Tab goes from list to list and on to the buttons in the window's layout order, the arrows
// choose the rows, and the button starts the second module of the second firm for its older year.
TEST_F(MainWindowRowsTest, KeyboardAloneStartsAnyModuleAndYear) {
    MakeFolders({"XYZ/LOPREN/2010", "XYZ/GARVANE/2012", "XYZ/GARVANE/2011"});
    const fs::path started = InstallStandIn("VKzGarvane.exe");
    MainWindow window(Root().string() + platform::os::kSeparator);
    auto focused = [&window]() -> std::string {
        for (const char* name : {"?LIST", "?LIST:2", "?LIST:3", "?BUTTON:FIRMAYENILE", "?LOC:EPOSTA", "?BUTTON:OK",
                                 "?HEDEF", "?BUTTON:ISLEMLER"}) {
            if (window.Control(name) == QApplication::focusWidget()) {
                return name;
            }
        }
        return "(none)";
    };
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [key, modifiers] { QTest::keyClick(QApplication::focusWidget(), key, modifiers); };
    };
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        QApplication::setActiveWindow(window.Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.Window()));
        window.Select("?LIST");
    });
    // The whole round first, forwards and back, choosing nothing.
    steps.push_back([&] {
        // The two entries that only show texts are passed over: they would hand the focus back to a list.
        const std::vector<std::string> round = {"?LIST:2",    "?LIST:3",          "?BUTTON:FIRMAYENILE",
                                                "?BUTTON:OK", "?BUTTON:ISLEMLER", "?LIST"};
        std::vector<std::string> visited;
        for (std::size_t i = 0; i < round.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(focused());
        }
        EXPECT_EQ(visited, round);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), "?BUTTON:ISLEMLER");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(focused(), "?LIST");
        EXPECT_EQ(window.ControlAs<BrowseList>("?LIST")->CurrentRow(), 0) << "Tab must not move the firm's row";
    });
    steps.push_back(press(Qt::Key_Down)); // the second firm
    steps.push_back(press(Qt::Key_Tab));
    steps.push_back(press(Qt::Key_Down)); // its second module
    steps.push_back(press(Qt::Key_Tab));
    steps.push_back(press(Qt::Key_Down)); // the older year
    steps.push_back([&] {
        EXPECT_EQ(focused(), "?LIST:3");
        EXPECT_EQ(window.ControlAs<BrowseList>("?LIST:2")->Rows().size(), 2u) << "the second firm's modules";
    });
    for (int i = 0; i < 2; ++i) {
        steps.push_back(press(Qt::Key_Tab));
    }
    steps.push_back([&] {
        ASSERT_EQ(focused(), "?BUTTON:OK");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    tavlo::test::RunWindowScript(window, steps);
    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    const std::vector<std::string> expected{started.string(), "Path=" + (Root() / "XYZ/GARVANE/2011").string(),
                                            "/ForceRun"};
    EXPECT_EQ(records[0], expected);
}

// The year list's own popup entry "&Tamam" does what the button does.
TEST_F(MainWindowRowsTest, YearListPopupEntryPressesTheButton) {
    const fs::path started = InstallStandIn("VKzGarvane.exe");
    MainWindow window(Root().string() + platform::os::kSeparator);
    tavlo::test::PopupAnswerer popup({"&Tamam"});
    tavlo::test::RunWindowScript(
        window, {[&] {
            window.Post(
                platform::ui::Event{platform::ui::EventKind::AlertKey, "?LIST:3", platform::ui::MouseRight, {}, 0});
        }});
    EXPECT_TRUE(popup.Answered());
    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at(1), "Path=" + (Root() / "ABC/GARVANE/2012").string());
}

TEST_F(MainWindowRowsTest, ModuleThatCannotStartIsReported) {
    MainWindow window(Root().string() + platform::os::kSeparator);
    NextAnswers answerer;
    tavlo::test::RunWindowScript(window, {[&] { window.PressButton("?BUTTON:OK"); }});
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().icon, platform::messages::MessageIcon::Exclamation);
    EXPECT_EQ(answerer.First().text, "VKzGarvane.exe başlatılamadı.\n\nProgram dosyası bulunamadı.");
    EXPECT_TRUE(NoStandInRan());
}

// A folder deleted after the lists were filled: the shell's error on the first line and the folder on the
// second, in a box without title or icon.
TEST_F(MainWindowRowsTest, CtrlDoubleClickOnAVanishedFolderReportsTheShellError) {
    struct Case {
        const char* removed;
        const char* list;
        const char* folder;
        const char* error;
    };
    for (const Case& c : {Case{"ABC/GARVANE/2012", "?LIST:3", "ABC/GARVANE/2012", "File not found"},
                          Case{"ABC", "?LIST:2", "ABC/GARVANE", "Path not found"}}) {
        SCOPED_TRACE(c.list);
        MakeFolders({"ABC/GARVANE/2012"});
        MainWindow window(Root().string() + platform::os::kSeparator);
        NextAnswers answerer;
        tavlo::test::RunWindowScript(window, {[&] {
                                         fs::remove_all(Root() / c.removed);
                                         DoubleClickRow(window, c.list, 0, Qt::ControlModifier);
                                     }});
        ASSERT_EQ(answerer.Shown().size(), 1u);
        const std::string folder = (Root() / c.folder).string() + platform::os::kSeparator;
        EXPECT_EQ(answerer.First().text, c.error + std::string("\r\n") + folder);
        EXPECT_EQ(answerer.First().title, "");
        EXPECT_EQ(answerer.First().icon, platform::messages::MessageIcon::None);
    }
}

} // namespace

namespace {

TEST(ShellErrorTextTest, OnlyTheKnownNumbersHaveATextEvenNearThem) {
    EXPECT_EQ(ShellErrorText(0), "Out of memory or file is corrupt when running program");
    EXPECT_EQ(ShellErrorText(31), "No program associated with this file");
    for (int unknown : {1, 4, 7, 17, 26, 30, 32, 42, -1}) {
        EXPECT_TRUE(ShellErrorText(unknown).empty()) << unknown;
    }
}

} // namespace
