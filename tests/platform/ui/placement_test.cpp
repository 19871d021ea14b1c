// The window's place and size kept in a real settings file, and a window brought back onto the screen.
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/settings/ini_manager.h"
#include "platform/ui/window_placement.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

// The first manager writes the placement and is shut down inside its own scope. A second manager
// then reads the same file, so the geometry compared below has to come back from what the first
// one wrote to disk.
TEST(WindowPlacementStore, PositionAndSizeSurviveARestartThroughTheSettingsFile) {
    QTemporaryDir folder;
    const std::string file = folder.filePath("tavlo.INI").toStdString();
    QRect stored;
    {
        platform::settings::IniManager ini;
        ini.Setup(file, 0, 0);
        RecordingWindow window;
        window.Window()->show();
        // The size is the design size plus 50 by 20. That puts the stored size above the design
        // size; the next test shows that a size below it is left out.
        window.Window()->setGeometry(QRect(QPoint(40, 30), window.DesignSize() + QSize(50, 20)));
        stored = window.Window()->geometry();
        // The same section name "Main" and the same last argument are used when loading below, so
        // the stored values are read back from where they were written.
        StoreWindowPlacement(*window.Window(), ini, "Main", true);
        ini.Shutdown();
    }
    platform::settings::IniManager ini;
    ini.Setup(file, 0, 0);
    RecordingWindow window;
    LoadWindowPlacement(*window.Window(), ini, "Main", true);
    window.Window()->show();
    EXPECT_EQ(window.Window()->geometry(), stored);

    RecordingWindow fresh; // a section that does not exist leaves the design size
    const QSize design = fresh.Window()->size();
    // Nothing was stored under "Parameters", so loading from that section finds no values and
    // keeps the size the window was built with.
    LoadWindowPlacement(*fresh.Window(), ini, "Parameters", true);
    EXPECT_EQ(fresh.Window()->size(), design);
}

TEST(WindowPlacementStore, AStoredSizeBelowTheDesignIsNotRestored) {
    QTemporaryDir folder;
    platform::settings::IniManager ini;
    ini.Setup(folder.filePath("tavlo.INI").toStdString(), 0, 0);
    // The placement is written straight through the manager, with no window involved. As the
    // test's name states, its stored size lies below the window's design size.
    platform::settings::WindowPlacementData tiny{true, false, false, 10, 10, 20, 20};
    ini.StoreWindowPlacement("Main", tiny, true);
    RecordingWindow window;
    LoadWindowPlacement(*window.Window(), ini, "Main", true);
    EXPECT_EQ(window.Window()->size(), window.DesignSize());
}

TEST(KeepOnScreen, MovesAWindowOutsideTheMonitorBackOntoIt) {
    RecordingWindow window;
    window.Window()->show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // This moves the window 500 pixels past the right and bottom edges of the primary screen's
    // available area, so none of its frame lies on that area.
    window.Window()->move(area.right() + 500, area.bottom() + 500);
    // KeepOnScreen answers true when it had to move the window. The second call below answers
    // false because the frame is already inside the area.
    EXPECT_TRUE(WindowPlacement::KeepOnScreen(*window.Window()));
    EXPECT_TRUE(area.contains(window.Window()->frameGeometry())) << "moved inside";
    EXPECT_FALSE(WindowPlacement::KeepOnScreen(*window.Window())) << "a visible window stays where it is";
}

} // namespace
} // namespace ui_test
