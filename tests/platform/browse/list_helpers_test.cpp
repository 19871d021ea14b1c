// The helpers around lists: fitting a column on a double-click of its edge, the toolbar's navigation of the
// focused list, and the wait cursor.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "platform/browse/browse_manager.h"
#include "platform/browse/toolbar_manager.h"
#include "platform/ui/column_auto_sizer.h"
#include "platform/ui/wait_cursor.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

// The column starts at 30 wide, narrower than the long name. The first double-click at x 10 lies
// inside the section. The second double-click hits the section's last pixel, which fits the column
// to the widest text plus at most 20 pixels.
TEST(ColumnAutoSizer, ADoubleClickOnAColumnsRightEdgeFitsItToTheWidestText) {
    RecordingWindow window(TwoListWindow());
    auto* list = window.ControlAs<BrowseList>("?LIST");
    list->SetColumns({"Ad"}, {30});
    const std::string widest = "Çok Uzun Bir Firma Adı Ltd.";
    list->SetRows({ListRow{{"Kısa"}, {0}}, ListRow{{widest}, {0}}});
    ColumnAutoSizer sizer;
    sizer.Init(window, "?LIST");
    window.onOpen = [list](RecordingWindow& w) {
        QHeaderView* header = list->horizontalHeader();
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5)); // not the edge
        const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, 5));
        w.PostClose();
    };
    window.Execute();
    const int text = QFontMetrics(list->font()).horizontalAdvance(QString::fromStdString(widest));
    EXPECT_GE(list->columnWidth(0), text);
    EXPECT_LE(list->columnWidth(0), text + 20);
    // No "ColumnEdge" event is recorded, because the sizer consumes the double-click itself.
    EXPECT_TRUE(window.Events("ColumnEdge").empty()) << "the sizer ends the event";
}

// Navigate reports false while no list is attached. The second list is attached first on purpose:
// the focus, not the attach order, must pick the target.
TEST(ToolbarManager, NavigatesTheListThatHasTheFocus) {
    FirmTable firms(NumberedFirms(50));
    ModuleTable modules({{"A", "FENTAL"}});
    RecordingWindow window(TwoListWindow());
    BrowseManager first, second;
    first.Setup(window, "?LIST", firms.file);
    first.DefineSortOrder("FIR:Key");
    first.AttachColumn("FIR:FIRMAADI");
    second.Setup(window, "?LIST:2", modules.file);
    second.DefineSortOrder("PRG:Key");
    second.AttachColumn("PRG:AD");
    ToolbarManager toolbar;
    EXPECT_FALSE(toolbar.Navigate(EventKind::ScrollBottom)) << "no target yet";
    second.AttachToolbarTarget(toolbar);
    first.AttachToolbarTarget(toolbar);
    first.ApplySortOrder(true);
    second.ApplySortOrder(true);
    // The window has to be shown and active for setFocus to take. Without that, the ASSERT on
    // hasFocus would fail.
    window.Window()->show();
    QApplication::setActiveWindow(window.Window());
    window.Control("?LIST")->setFocus();
    ASSERT_TRUE(window.Control("?LIST")->hasFocus());
    EXPECT_EQ(toolbar.ActiveTarget(), &first);
    EXPECT_TRUE(toolbar.Navigate(EventKind::ScrollBottom));
    // ScrollBottom over 50 firms must select the last one, F00050.
    EXPECT_EQ(first.QueueValue(first.Selected(), "FIR:FIRMAADI"), "F00050");
}

// Row 1 is clicked plainly and then Ctrl-clicked. It must stay current and selected instead of
// being toggled off.
TEST(BrowseListClicks, ACtrlClickKeepsTheRowSelected) {
    RecordingWindow window(TwoListWindow());
    auto* list = window.ControlAs<BrowseList>("?LIST");
    list->SetRows({ListRow{{"Alfa"}, {0}}, ListRow{{"Beta"}, {0}}});
    window.Window()->show();
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    EXPECT_EQ(list->CurrentRow(), 1);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(1, QModelIndex())) << "Ctrl does not toggle the row off";
}

// Turning the wait cursor off must remove the override completely. A SetDefaultCursor call with no
// override set must leave none.
TEST(WaitCursor, ShowsTheWaitCursorWhileBusyAndTakesItBack) {
    ShowWaitCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ShowWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SetDefaultCursor(); // once more is harmless
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace ui_test
