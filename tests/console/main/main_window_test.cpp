/*
 * Tests of the main window's three linked lists of firms, modules and years: their order,
 * striping, typed-character locating, the buttons and registers that follow them, the debug
 * caption, the status bar, the focus, zoom and placement kept in the settings file, and the reach
 * of each list's scroll bar. Each test makes folders under the program folder through
 * ProgramFolderTest, builds a MainWindow on that folder and drives it with RunWindowScript. Many
 * tests act in one step and check the effect in the next. The fixture points the global settings
 * manager at tavlo.INI for the whole test, so a second window reads what the first one wrote.
 */
#include "console/main/main_window.h"
#include "console/main/time_of_day_format.h"
#include "core/data/busy_cursor.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/os/command_line.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/ini_manager.h"
#include "platform/text/chars.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/controller_window.h"
#include "program_folder.h"
#include "support/ui_pointer.h"
#include "support/ui_window_script.h"

#include <QApplication>
#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <array>

namespace {

using platform::ui::BrowseList;

// Adds to the program-folder fixture a settings manager on tavlo.INI and a command line without
// /debug, both in place before any window is built.
class MainWindowTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The path is turned to the native form; the zoom and placement tests read and write the
        // same converted path, so the window and the tests must name one file.
        ini_.Setup(platform::os::ToNative(".\\tavlo.INI"), 0, 0);
        // Installed before the window exists, so the window loads and saves its zoom and placement
        // through this manager.
        platform::settings::SetGlobalIniManager(&ini_);
        // A test that needs another switch sets the command line again before it builds its
        // window, as DebugSwitchStartsInDebugMode does.
        platform::os::SetCommandLine("tavlo /neterrors");
    }
    void TearDown() override {
        // Cleared before the fixture and its member ini_ are destroyed, so the global pointer
        // never outlives the manager it points to.
        platform::settings::SetGlobalIniManager(nullptr);
        ProgramFolderTest::TearDown();
    }

    // The window is given the folder with a trailing separator; Glo.AppPath is expected without
    // one, as SetupWritesTheGlobalsAndTheStatusBar checks.
    std::string ProgramFolder() const { return Root().string() + platform::os::kSeparator; }

    // Returns the first cell of each row the list holds now, which is its visible page and not
    // every record: the striping test relies on a page smaller than its seventy years.
    static std::vector<std::string> Shown(MainWindow& window, const char* list) {
        std::vector<std::string> texts;
        for (const platform::ui::ListRow& row : window.ControlAs<BrowseList>(list)->Rows()) {
            texts.push_back(row.cells.at(0));
        }
        return texts;
    }

    // A member, so it outlives every window a test builds, including the second window of the
    // restart test.
    platform::settings::IniManager ini_;
};

// Firm names sort by the Turkish collation without regard to case; the module keys of a firm stand in
// descending order and the years of a module highest first, and each child list follows its parent.
TEST_F(MainWindowTest, ThreeLinkedListsInTheirOrders) {
    // Mixed case and a Turkish capital: case-insensitive Turkish order gives alfa, Alfa2, beta,
    // Çam, with Çam after the plain Latin names.
    MakeFolders({"beta/FENTAL/2020", "beta/FENTAL/2021", "beta/FENTAL/2019", "beta/LOPREN/2020", "beta/SUVANI/2018",
                 "Çam/GARVANE/2011", "alfa/GARVANE/2010", "Alfa2/LOPREN/2005"});
    MainWindow window(ProgramFolder());
    tavlo::test::RunWindowScript(window,
                                 {
                                     [&] {
                                         using V = std::vector<std::string>;
                                         // At opening the first firm, alfa, is chosen, so the
                                         // child lists show its only module and that module's
                                         // year.
                                         EXPECT_EQ(Shown(window, "?LIST"), (V{"alfa", "Alfa2", "beta", "Çam"}));
                                         EXPECT_EQ(Shown(window, "?LIST:2"), (V{"GARVANE"}));
                                         EXPECT_EQ(Shown(window, "?LIST:3"), (V{"2010"}));
                                         // Row 2 is beta; the Accepted event refills the children,
                                         // which the next step checks.
                                         window.Browse(0).SelectRow(2);
                                         window.Post(platform::ui::EventKind::Accepted, "?LIST");
                                     },
                                     [&] {
                                         using V = std::vector<std::string>;
                                         // Beta's keys descending: SUVANI, LOPREN, FENTAL; the
                                         // year list follows the first of them, SUVANI, with 2018.
                                         EXPECT_EQ(Shown(window, "?LIST:2"), (V{"SUVANI", "LOPREN", "FENTAL"}));
                                         EXPECT_EQ(Shown(window, "?LIST:3"), (V{"2018"}));
                                         // Row 2 here is FENTAL, whose years were made as 2020,
                                         // 2021, 2019 and must show highest first.
                                         window.Browse(1).SelectRow(2);
                                         window.Post(platform::ui::EventKind::Accepted, "?LIST:2");
                                     },
                                     [&] {
                                         using V = std::vector<std::string>;
                                         EXPECT_EQ(Shown(window, "?LIST:3"), (V{"2021", "2020", "2019"}));
                                         // A firm chosen with the mouse: the other lists follow it too.
                                         auto* firms = window.ControlAs<BrowseList>("?LIST");
                                         // Row 3 is Çam; a plain mouse click with no Accepted
                                         // event posted must refill both child lists as well.
                                         QTest::mouseClick(firms->viewport(), Qt::LeftButton, {},
                                                           firms->visualRect(firms->model()->index(3, 0)).center());
                                     },
                                     [&] {
                                         using V = std::vector<std::string>;
                                         EXPECT_EQ(Shown(window, "?LIST:2"), (V{"GARVANE"}));
                                         EXPECT_EQ(Shown(window, "?LIST:3"), (V{"2011"}));
                                     },
                                 });
}

// Five firms show the stripe styles by place: places 0, 2 and 4 take style 1, places 1 and 3 style
// 2.
TEST_F(MainWindowTest, RowsAreStripedByTheirPlace) {
    MakeFolders({"A/FENTAL/2001", "B/FENTAL/2001", "C/FENTAL/2001", "D/FENTAL/2001", "E/FENTAL/2001"});
    MainWindow window(ProgramFolder());
    tavlo::test::RunWindowScript(window, {[&] {
                                     const auto& rows = window.ControlAs<BrowseList>("?LIST")->Rows();
                                     ASSERT_EQ(rows.size(), 5u);
                                     const std::vector<int> expected{1, 2, 1, 2, 1};
                                     for (std::size_t i = 0; i < rows.size(); ++i) {
                                         EXPECT_EQ(rows[i].styles.at(0), expected[i]) << i;
                                     }
                                     // The values of the list's style table as the window sets
                                     // them: only style 2 has a grey background and size 10.
                                     const BrowseList& list = *window.ControlAs<BrowseList>("?LIST");
                                     EXPECT_EQ(list.Style(1).background, -1);
                                     EXPECT_EQ(list.Style(2).background, 0xDCDCDC);
                                     EXPECT_EQ(list.Style(2).size, 10);
                                     EXPECT_EQ(list.Style(3).size, 0);
                                 }});
}

// When the page moves down by one row, the row that was second is first and turns plain.
TEST_F(MainWindowTest, StripesStayWithThePlacesWhenThePageMovesByOneRow) {
    // Seventy years, 1960 to 2029, under one module, more than one page of the year list holds.
    std::vector<std::string> years;
    for (int year = 1960; year < 2030; ++year) {
        years.push_back("ABC/LOPREN/" + std::to_string(year));
    }
    MakeFolders(years);
    MainWindow window(ProgramFolder());
    tavlo::test::RunWindowScript(window, {[&] {
                                     platform::ui::BrowseManager& list = window.Browse(2);
                                     const std::vector<std::string> before = Shown(window, "?LIST:3");
                                     ASSERT_GT(before.size(), 2u);
                                     ASSERT_LT(before.size(), years.size()) << "the page must not hold every year";
                                     // The last visible row is chosen so that scrolling down has
                                     // to move the page rather than the highlight.
                                     list.SelectRow(int(before.size()) - 1);
                                     list.OnScroll(platform::ui::EventKind::ScrollDown);
                                     const std::vector<std::string> after = Shown(window, "?LIST:3");
                                     ASSERT_EQ(after.size(), before.size());
                                     // A move of one row: the old second row is now first, and by
                                     // the loop below it takes style 1 as place 0 does.
                                     EXPECT_EQ(after[0], before[1]);
                                     const auto& rows = window.ControlAs<BrowseList>("?LIST:3")->Rows();
                                     for (std::size_t i = 0; i < rows.size(); ++i) {
                                         EXPECT_EQ(rows[i].styles.at(0), i % 2 == 0 ? 1 : 2) << i;
                                     }
                                 }});
}

// The event loop puts a timer that is off or slower than once a second back to once a second; the main
// window's own 8 hundredths stay.
TEST_F(MainWindowTest, EventLoopBoundsTheTimer) {
    // Four cases: 0 and 101 come back as 100, 100 stays 100, and the window's own 8 stays 8.
    for (int timer : {0, 101, 100, 8}) {
        MainWindow window(ProgramFolder());
        // Set-up must succeed before the timer is set, since EventLoop is run here directly and
        // not through RunWindowScript.
        ASSERT_EQ(window.Setup(), 0);
        window.SetTimer(timer);
        int seen = -1;
        // Runs once the loop has started, so it reads the timer as the loop left it, then posts a
        // close so EventLoop returns.
        QTimer::singleShot(0, [&] {
            seen = window.Timer();
            window.PostClose();
        });
        window.EventLoop();
        // Each of the four windows is shut down before the next is built in the following pass.
        window.Shutdown();
        EXPECT_EQ(seen, timer == 8 ? 8 : 100) << timer;
    }
}

// A typed character moves the firm list to the first firm, in the list's order, that begins with it,
// without regard to case, and the module list (descending) to the first module key that begins with it;
// the year list's locator sits on the module key, which every row shares, so typing there leaves the
// chosen year as it is.
TEST_F(MainWindowTest, TypedCharacterLocatesAFirmOrAModule) {
    // Alfa has four modules, which show descending as SUVANI, LOPREN, GARVANE, FENTAL; LOPREN gets
    // twenty years, 1990 to 2009.
    std::vector<std::string> folders{"alfa/FENTAL/2001", "alfa/GARVANE/2001", "alfa/SUVANI/2001",
                                     "beta/FENTAL/2001", "Çam/FENTAL/2001",   "çınar/FENTAL/2001"};
    for (int year = 1990; year < 2010; ++year) {
        folders.push_back("alfa/LOPREN/" + std::to_string(year));
    }
    MakeFolders(folders);
    MainWindow window(ProgramFolder());
    // Reads the named field of the chosen record of list 0, 1 or 2, passed through
    // platform::text::Clip.
    auto selected = [&window](int list, const char* field) {
        const platform::ui::BrowseManager& browse = window.Browse(list);
        return platform::text::Clip(browse.QueueValue(browse.Selected(), field));
    };
    auto type = [&window](const char* list, const char* text) {
        // A key press with no key code and only text, so the list sees a typed character and not a
        // navigation key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(text));
        QApplication::sendEvent(window.Control(list), &press);
    };
    tavlo::test::RunWindowScript(window, {
                                             [&] { type("?LIST:2", "g"); },
                                             [&] {
                                                 // In SUVANI, LOPREN, GARVANE, FENTAL the first key
                                                 // beginning with g is GARVANE, found despite the
                                                 // lower case.
                                                 EXPECT_EQ(selected(1, "AD"), "GARVANE");
                                                 type("?LIST:2", "L");
                                             },
                                             [&] {
                                                 EXPECT_EQ(selected(1, "AD"), "LOPREN");
                                                 // LOPREN's years run 2009, 2008, 2007, 2006, so row
                                                 // 3 is 2006; typing 1 must leave it chosen.
                                                 window.Browse(2).SelectRow(3);
                                                 type("?LIST:3", "1");
                                             },
                                             [&] {
                                                 EXPECT_EQ(selected(2, "AD"), "2006");
                                                 // A lower-case ç finds Çam, which stands before
                                                 // çınar in the firm list's order.
                                                 type("?LIST", "ç");
                                             },
                                             [&] {
                                                 EXPECT_EQ(selected(0, "FIRMAADI"), "Çam");
                                                 // An upper-case B finds beta among alfa, beta, Çam,
                                                 // çınar.
                                                 type("?LIST", "B");
                                             },
                                             [&] { EXPECT_EQ(selected(0, "FIRMAADI"), "beta"); },
                                         });
}

// Starts with no folders at all, so the year list is empty and both buttons that act on a year are
// off.
TEST_F(MainWindowTest, ButtonsFollowTheYearListAcrossARefresh) {
    MainWindow window(ProgramFolder());
    tavlo::test::RunWindowScript(window, {
                                             [&] {
                                                 EXPECT_TRUE(Shown(window, "?LIST").empty());
                                                 EXPECT_FALSE(window.IsEnabled("?BUTTON:OK"));
                                                 EXPECT_FALSE(window.IsEnabled("?BUTTON:ISLEMLER"));
                                                 // A folder made after the window was built appears
                                                 // only through the refresh button.
                                                 MakeFolders({"ABC/LOPREN/2024"});
                                                 window.PressButton("?BUTTON:FIRMAYENILE");
                                             },
                                             [&] {
                                                 EXPECT_EQ(Shown(window, "?LIST:3"), std::vector<std::string>{"2024"});
                                                 EXPECT_TRUE(window.IsEnabled("?BUTTON:OK"));
                                                 EXPECT_TRUE(window.IsEnabled("?BUTTON:ISLEMLER"));
                                             },
                                         });
}

// The window opens the registers at set-up and closes them at shut-down, whatever the rebuilds in between
// did: a lifetime of the window leaves every open count where it found it.
TEST_F(MainWindowTest, TheRegistersCloseAsOftenAsTheWindowOpenedThem) {
    // The open counts of the firm, module and year registers, read through the global access
    // objects.
    MakeFolders({"ABC/LOPREN/2024"});
    const auto openCounts = [] {
        return std::array<int, 3>{Access_Firmalar->OpenCount(), Access_Prg->OpenCount(), Access_Yil->OpenCount()};
    };
    // One open of the firms' register from elsewhere, as another window holds it, stays standing.
    ASSERT_EQ(Access_Firmalar->OpenFile(), 0);
    // Taken after the extra open of the firm register, so the window must return to a count that
    // includes it.
    const std::array<int, 3> before = openCounts();
    for (int lifetime = 0; lifetime < 2; ++lifetime) {
        MainWindow window(ProgramFolder());
        tavlo::test::RunWindowScript(window,
                                     {
                                         [&] {
                                             for (std::size_t i = 0; i < before.size(); ++i) {
                                                 // While the window lives, each of the three counts
                                                 // stands above its value before.
                                                 EXPECT_GT(openCounts()[i], before[i])
                                                     << "the lists' registers are open while the window is";
                                             }
                                             // Two refreshes in a row, each rebuilding the lists,
                                             // before the last step checks that the year still
                                             // shows.
                                             window.PressButton("?BUTTON:FIRMAYENILE");
                                         },
                                         [&] { window.PressButton("?BUTTON:FIRMAYENILE"); },
                                         [&] { EXPECT_EQ(Shown(window, "?LIST:3"), std::vector<std::string>{"2024"}); },
                                     });
        // Checked while the window object is still in scope, so the registers are already closed
        // by the time RunWindowScript returns.
        EXPECT_EQ(openCounts(), before) << "lifetime " << lifetime;
    }
    // Giving back the one extra open taken before the loop leaves the firm register closed, so the
    // window kept no open of its own.
    Access_Firmalar->CloseFile();
    EXPECT_FALSE(Access_Firmalar->IsOpen());
}

// Ctrl+Alt+D switches Glo.Debug and the caption between the debug form and the plain one.
TEST_F(MainWindowTest, DebugModeCaptions) {
    MainWindow window(ProgramFolder());
    QWidget* top = nullptr;
    tavlo::test::RunWindowScript(window, {
                                             [&] {
                                                 // The first caption carries the suffix (*); once
                                                 // debug mode is switched off again it is plain, as
                                                 // the third step checks.
                                                 EXPECT_EQ(window.Caption(), "Orvak Bilişim (*)");
                                                 EXPECT_EQ(Glo.Debug, 0);
                                                 top = window.Window();
                                                 QTest::keyClick(top, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
                                             },
                                             [&] {
                                                 EXPECT_EQ(window.Caption(), "Orvak Bilişim - {Debug}");
                                                 EXPECT_EQ(Glo.Debug, 1);
                                                 QTest::keyClick(top, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
                                             },
                                             [&] {
                                                 EXPECT_EQ(window.Caption(), "Orvak Bilişim");
                                                 EXPECT_EQ(Glo.Debug, 0);
                                             },
                                         });
}

TEST_F(MainWindowTest, DebugSwitchStartsInDebugMode) {
    // The /debug switch is set before the window is built, and the window opens already in debug
    // mode.
    platform::os::SetCommandLine("tavlo /debug /neterrors");
    MainWindow window(ProgramFolder());
    tavlo::test::RunWindowScript(window, {[&] {
                                     EXPECT_EQ(window.Caption(), "Orvak Bilişim - {Debug}");
                                     EXPECT_EQ(Glo.Debug, 1);
                                 }});
}

TEST_F(MainWindowTest, SetupWritesTheGlobalsAndTheStatusBar) {
    // Set before the window is built, since set-up copies it into the e-mail entry.
    platform::settings::Deployment().supportEmail = "destek@example.com";
    MainWindow window(ProgramFolder());
    tavlo::test::RunWindowScript(
        window, {[&] {
            // The globals derive from the program folder: AppPath without the trailing separator,
            // and the data files directly under it.
            EXPECT_EQ(Glo.AppPath, Root().string());
            EXPECT_EQ(Glo.ParametreFile, (Root() / "Parametre.DAT").string());
            EXPECT_EQ(Glo.YilFile, (Root() / "Yil.DAT").string());
            // TAVLO_EXPECTED_VERSION comes from the build, so this follows the version the program
            // is built with.
            EXPECT_EQ(window.StatusText(1), std::string("Sürüm: ") + TAVLO_EXPECTED_VERSION);
            EXPECT_EQ(window.StatusText(2),
                      QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString());
            // The time of day in hours and minutes (the minute may just have turned).
            const QLocale regional = QLocale::system();
            // The same conversion of the regional short time format that the window uses, so the
            // test formats the time as the window does.
            const QString form = TimeOfDayFormat(regional.timeFormat(QLocale::ShortFormat));
            const QTime now = QTime::currentTime();
            // Seconds are dropped; either this minute or the one before matches, in case the
            // minute turned between set-up and this check.
            const QTime minute(now.hour(), now.minute());
            const std::string shown = window.StatusText(3);
            EXPECT_TRUE(shown == regional.toString(minute, form).toStdString() ||
                        shown == regional.toString(minute.addSecs(-60), form).toStdString())
                << shown;
            // Hours and minutes fit the zone of 25 dialog units; a 12-hour designator may not.
            if (!form.contains(QLatin1Char('a'), Qt::CaseInsensitive)) {
                // The top window is a ControllerWindow, which gives access to status zone 3.
                const QLabel* zone = static_cast<platform::ui::ControllerWindow*>(window.Window())->StatusZone(3);
                ASSERT_NE(zone, nullptr);
                EXPECT_LE(zone->fontMetrics().horizontalAdvance(zone->text()), zone->contentsRect().width()) << shown;
            }
            // The main window's own timer of 8 hundredths, the value the event loop test shows it
            // keeps.
            EXPECT_EQ(window.Timer(), 8);
            EXPECT_EQ(window.Text("?HEDEF"), Root().string());
            EXPECT_EQ(window.Text("?LOC:EPOSTA"), "destek@example.com");
            // The busy work of the data layer shows the window layer's wait cursor.
            ShowBusyCursor(true);
            // The data layer's ShowBusyCursor pushes Qt's wait cursor as the application override.
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            ShowBusyCursor(false);
            // Turning it off removes the override again, so no cursor stays pushed after the test.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }});
}

// A click into either entry moves the focus away at once: the program folder to the firm list, the
// e-mail field to the year list.
TEST_F(MainWindowTest, EntriesNeverKeepTheFocus) {
    // One firm with one year, so both the firm list and the year list have a row to take the
    // focus.
    MakeFolders({"ABC/FENTAL/2021"});
    MainWindow window(ProgramFolder());
    tavlo::test::RunWindowScript(window, {
                                             [&] { QTest::mouseClick(window.Control("?HEDEF"), Qt::LeftButton); },
                                             [&] {
                                                 // After a click into the program folder entry the
                                                 // focus is on the firm list.
                                                 EXPECT_EQ(QApplication::focusWidget(), window.Control("?LIST"));
                                                 QTest::mouseClick(window.Control("?LOC:EPOSTA"), Qt::LeftButton);
                                             },
                                             [&] { EXPECT_EQ(QApplication::focusWidget(), window.Control("?LIST:3")); },
                                         });
}

TEST_F(MainWindowTest, ZoomAndPlacementSurviveARestart) {
    MakeFolders({"ABC/FENTAL/2021"});
    int baseSize = 0;
    int zoomedWidth = 0;
    int zoomedRowHeight = 0;
    QSize size;
    {
        MainWindow window(ProgramFolder());
        tavlo::test::RunWindowScript(window, {[&] {
                                         baseSize = window.Control("?LIST:2")->font().pointSize();
                                         // Zoom index 1 belongs to ?LIST:2 and index 2 to ?LIST:3,
                                         // as the keys sz::List:2_Zoom and sz::List:3_Zoom show.
                                         window.Zoom(1).ZoomSteps(2);
                                         zoomedWidth = window.ControlAs<BrowseList>("?LIST:2")->columnWidth(0);
                                         zoomedRowHeight = window.ControlAs<BrowseList>("?LIST:2")->RowHeight();
                                         window.Zoom(2).ZoomSteps(-1);
                                         window.Window()->move(40, 30);
                                         window.Window()->resize(window.Window()->width() + 60,
                                                                 window.Window()->height() + 20);
                                         size = window.Window()->size();
                                     }});
    }
    const std::string file = platform::os::ToNative(".\\tavlo.INI");
    // The firm list was never zoomed and is still written, as 0.
    EXPECT_EQ(platform::settings::ReadIniValue("Main", "sz::List_Zoom", "?", file), "0");
    EXPECT_EQ(platform::settings::ReadIniValue("Main", "sz::List:2_Zoom", "?", file), "2");
    EXPECT_EQ(platform::settings::ReadIniValue("Main", "sz::List:3_Zoom", "?", file), "-1");

    // A second window on the same folder and the same settings file, built after the first is
    // gone.
    MainWindow again(ProgramFolder());
    tavlo::test::RunWindowScript(again, {[&] {
                                     // The font comes back two points above the designed size,
                                     // matching the two saved steps.
                                     EXPECT_EQ(again.Control("?LIST:2")->font().pointSize(), baseSize + 2);
                                     EXPECT_EQ(again.Zoom(1).GetSteps(), 2);
                                     EXPECT_EQ(again.Zoom(2).GetSteps(), -1);
                                     EXPECT_EQ(again.Window()->pos(), QPoint(40, 30));
                                     EXPECT_EQ(again.Window()->size(), size);
                                     // The column and the rows come back at the zoomed size, not at the designed one.
                                     EXPECT_EQ(again.ControlAs<BrowseList>("?LIST:2")->columnWidth(0), zoomedWidth);
                                     EXPECT_EQ(again.ControlAs<BrowseList>("?LIST:2")->RowHeight(), zoomedRowHeight);
                                 }});
}

// Saved levels are replayed within the font's bounds: far too small a level stops at the smallest font,
// and a value beyond the step counter's range or no number at all does no harm.
TEST_F(MainWindowTest, SavedZoomLevelsAreReplayedWithinBounds) {
    // A level far below any font the list can take.
    const std::string file = platform::os::ToNative(".\\tavlo.INI");
    ASSERT_TRUE(platform::settings::WriteIniValue("Main", "sz::List_Zoom", "-99999999", file));
    // A level that is not a number.
    ASSERT_TRUE(platform::settings::WriteIniValue("Main", "sz::List:2_Zoom", "yarım", file));
    MainWindow window(ProgramFolder());
    tavlo::test::RunWindowScript(window, {[&] {
                                     // The firm list stops at 6 points, its smallest font.
                                     EXPECT_EQ(window.Control("?LIST")->font().pointSize(), 6);
                                     // Steps count points from the designed size: 6 - 11 = -5, so
                                     // the designed size is 11.
                                     EXPECT_EQ(window.Zoom(0).GetSteps(), 6 - 11);
                                     // The level that is not a number leaves the module list
                                     // unzoomed, at 0 steps.
                                     EXPECT_EQ(window.Zoom(1).GetSteps(), 0);
                                 }});
    // The clamped level, not the one read, is what the window writes back when it closes.
    EXPECT_EQ(platform::settings::ReadIniValue("Main", "sz::List_Zoom", "?", file), "-5");
}

// A place saved on a monitor that is gone: the window comes back onto the screen.
TEST_F(MainWindowTest, WindowSavedOffTheScreenComesBackOntoIt) {
    const std::string file = platform::os::ToNative(".\\tavlo.INI");
    // Neither maximised nor minimised, so the saved position is used, placed far up and to the
    // left of the screen.
    for (const auto& [entry, value] : {std::pair{"Maximize", "No"}, std::pair{"Minimize", "No"},
                                       std::pair{"XPos", "-5000"}, std::pair{"YPos", "-4000"}}) {
        ASSERT_TRUE(platform::settings::WriteIniValue("Main", entry, value, file));
    }
    MainWindow window(ProgramFolder());
    tavlo::test::RunWindowScript(window, {[&] {
                                     const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
                                     // The top-left corner of the frame must lie within the
                                     // primary screen's available area.
                                     EXPECT_TRUE(screen.contains(window.Window()->frameGeometry().topLeft()))
                                         << window.Window()->frameGeometry().x() << ","
                                         << window.Window()->frameGeometry().y();
                                 }});
}

// The bar beside each of the three lists is its thumb wherever the pointer meets it, also after the window
// grew; on the firm list a click on the arrow and a drag of the handle move the rows. The events go to the
// window at screen positions, as a real pointer's do.
TEST_F(MainWindowTest, ThePointerOverEachListsBarReachesItsThumb) {
    using namespace tavlo::test;
    // Sixty firms, F00 to F59, each with one module and one year, so only the firm list has more
    // rows than a page.
    std::vector<std::string> folders;
    std::vector<std::string> firms;
    for (int i = 0; i < 60; ++i) {
        // Room for F, two digits and the terminating null.
        char firm[8];
        std::snprintf(firm, sizeof firm, "F%02d", i);
        firms.emplace_back(firm);
        folders.push_back(std::string(firm) + "/FENTAL/2001");
    }
    MakeFolders(folders);
    MainWindow window(ProgramFolder());
    const char* lists[] = {"?LIST", "?LIST:2", "?LIST:3"};
    std::vector<std::string> outOfReach;
    // Collects, labelled with the moment and the list, each part of the list's scroll bar that the
    // pointer cannot reach; none is expected.
    auto check = [&](const char* when) {
        for (const char* list : lists) {
            for (const std::string& part : ScrollBarPartsOutOfReach(*window.ControlAs<BrowseList>(list)->Thumb())) {
                outOfReach.push_back(std::string(when) + " " + list + " " + part);
            }
        }
    };
    QScrollBar* thumb = nullptr;
    // The centre of a scroll bar part in screen coordinates, since the pointer events go to the
    // window at screen positions.
    auto centre = [&thumb](QStyle::SubControl part) { return ScrollBarPartOnScreen(*thumb, part).center(); };
    std::string top; // the highlighted firm after the arrow
    std::string last;
    tavlo::test::RunWindowScript(
        window, {
                    [&] {
                        check("opened:");
                        thumb = window.ControlAs<BrowseList>("?LIST")->Thumb();
                        // A click on the down arrow moves the highlight one row down, from F00 to
                        // F01.
                        PointerClick(centre(QStyle::SC_ScrollBarAddLine));
                    },
                    [&] {
                        const auto& firmList = window.Browse(0);
                        top = firmList.QueueValue(firmList.Selected(), "FIRMAADI");
                        // Grows the window, after which the next step checks the bars again and
                        // drags the handle.
                        window.Window()->resize(window.Window()->size() + QSize(60, 90));
                    },
                    [&] {
                        check("grown:");
                        const QPoint handle = centre(QStyle::SC_ScrollBarSlider);
                        // The bar's bottom pixel straight below the handle, in screen coordinates.
                        const QPoint below(handle.x(), thumb->mapToGlobal(QPoint(0, thumb->height() - 1)).y());
                        PointerPress(handle);
                        // The drag goes in steps of 4 pixels, so the handle follows a series of
                        // moves and not a single jump.
                        for (int y = handle.y(); y < below.y(); y += 4) {
                            PointerMove(QPoint(handle.x(), y));
                        }
                        PointerMove(below);
                        PointerRelease(below);
                    },
                    [&] { last = Shown(window, "?LIST").back(); },
                });
    // Compared with an empty vector, so a failure lists every part that was out of reach.
    EXPECT_EQ(outOfReach, std::vector<std::string>{});
    EXPECT_EQ(top, firms[1]) << "the arrow moves the highlight a row down";
    EXPECT_EQ(last, firms.back()) << "the handle dragged to the end";
}

} // namespace
