// The zoom of a list: row height, column widths and row-style fonts follow the font, rounded half away from
// zero, and only lists are zoomed.
#include <QTest>
#include <gtest/gtest.h>

#include "core/zoom/list_zoom_class.h"
#include "platform/ui/browse_list.h"
#include "zoom_window.h"

namespace zoom_test {
namespace {

// Leaves the second column alone, as a window's own filter may.
class FirstColumnZoom : public ListZoomClass {
public:
    int IncludeColumn(int column, double factor) override {
        return column == 1 ? ListZoomClass::IncludeColumn(column, factor) : 0;
    }
};

class ListZoomTest : public ::testing::Test {
protected:
    WindowController window{ZoomWindow(9)};
    BrowseList* list = nullptr;
    void SetUp() override {
        list = window.ControlAs<BrowseList>("?LIST");
        list->SetColumns({"Firma Adı", "Kod"}, {80, 45});
        list->SetRowHeight(14);
        list->SetStyle(1, RowStyle{"DejaVu Sans", 10, 400, -1, -1, -1, -1});
        list->SetStyle(2, RowStyle{"DejaVu Sans", 10, 400, -1, 0xDCDCDC, -1, -1});
        list->SetStyle(4, RowStyle{"DejaVu Sans", 12, 400, -1, -1, -1, -1}); // after the empty style 3
    }
};

TEST_F(ListZoomTest, OneStepScalesRowHeightColumnsAndStylesByTheFontsRatio) {
    ListZoomClass zoom;
    zoom.Init(window, "?LIST");
    Wheel(list, 120, Qt::ControlModifier); // 9 to 10 points: factor 10/9
    EXPECT_EQ(Points(list), 10);
    EXPECT_EQ(list->RowHeight(), 16);    // 15.56
    EXPECT_EQ(list->columnWidth(0), 89); // 88.9
    EXPECT_EQ(list->columnWidth(1), 50); // 50.0
    EXPECT_EQ(list->Style(1).size, 11);  // 11.1
    EXPECT_EQ(list->Style(2).size, 11);
    EXPECT_EQ(list->Style(3).size, 0);
    EXPECT_EQ(list->Style(4).size, 12) << "styles after the first empty one are not touched";
    EXPECT_EQ(list->Style(2).background, 0xDCDCDC);
}

TEST_F(ListZoomTest, EachZoomScalesThePresentValues) {
    ListZoomClass zoom;
    zoom.Init(window, "?LIST");
    zoom.ZoomSteps(1);  // 9 -> 10: 14 -> 16, 80 -> 89
    zoom.ZoomSteps(-1); // 10 -> 9: 16 * 0.9 = 14.4 -> 14, 89 * 0.9 = 80.1 -> 80
    EXPECT_EQ(list->RowHeight(), 14);
    EXPECT_EQ(list->columnWidth(0), 80);
    zoom.ZoomSteps(-3); // 9 -> 6: 14 * 6/9 = 9.33 -> 9 ... one step at a time: 8/9, 7/8, 6/7
    EXPECT_EQ(Points(list), 6);
    EXPECT_EQ(list->RowHeight(), 9);
    zoom.ZoomSteps(-1); // refused at the bound: nothing is scaled
    EXPECT_EQ(list->RowHeight(), 9);
    EXPECT_EQ(zoom.GetSteps(), -3);
}

// 8 to 9 points is a factor of 9/8, which puts these values exactly on a half: each goes up, away from
// zero, neither cut off nor rounded to the even neighbour.
TEST(ListZoomRounding, HalvesRoundAwayFromZero) {
    WindowController window(ZoomWindow(8));
    auto* list = window.ControlAs<BrowseList>("?LIST");
    list->SetColumns({"Firma Adı", "Kod"}, {36, 44});
    list->SetRowHeight(12);
    list->SetStyle(1, RowStyle{"DejaVu Sans", 4, 400, -1, -1, -1, -1});
    list->SetStyle(2, RowStyle{"DejaVu Sans", 20, 400, -1, -1, -1, -1});
    ListZoomClass zoom;
    zoom.Init(window, "?LIST");
    zoom.ZoomSteps(1);
    ASSERT_EQ(Points(list), 9);
    EXPECT_EQ(list->columnWidth(0), 41); // 40.5
    EXPECT_EQ(list->columnWidth(1), 50); // 49.5
    EXPECT_EQ(list->RowHeight(), 14);    // 13.5
    EXPECT_EQ(list->Style(1).size, 5);   // 4.5
    EXPECT_EQ(list->Style(2).size, 23);  // 22.5
}

TEST_F(ListZoomTest, AColumnFilterKeepsExcludedColumns) {
    FirstColumnZoom zoom;
    zoom.Init(window, "?LIST");
    zoom.ZoomSteps(1);
    EXPECT_EQ(list->columnWidth(0), 89);
    EXPECT_EQ(list->columnWidth(1), 45);
}

TEST_F(ListZoomTest, ASavedLevelOfMinusTenStopsAtSixPoints) {
    ListZoomClass zoom;
    zoom.Init(window, "?LIST");
    zoom.ZoomSteps(-10);
    EXPECT_EQ(Points(list), 6);
    EXPECT_EQ(zoom.GetSteps(), -3);
}

TEST_F(ListZoomTest, TheWheelWithoutCtrlStillScrollsTheList) {
    ListZoomClass zoom;
    zoom.Init(window, "?LIST");
    const std::size_t before = window.PendingEvents();
    Wheel(list, -120, Qt::NoModifier);
    EXPECT_EQ(window.PendingEvents(), before + 1) << "the list asked its controller for the next row";
    EXPECT_EQ(Points(list), 9);
}

TEST(ListZoomInit, ATextFieldIsNeverZoomedByTheListZoom) {
    WindowController window(ZoomWindow(9));
    ListZoomClass zoom;
    zoom.Init(window, "?PRM:DEGER");
    QWidget* text = window.Control("?PRM:DEGER");
    const int points = Points(text);
    Wheel(text, 120, Qt::ControlModifier);
    zoom.ZoomSteps(2);
    EXPECT_EQ(Points(text), points);
    EXPECT_EQ(zoom.GetSteps(), 0);
    EXPECT_EQ(zoom.Widget(), nullptr);
}

} // namespace
} // namespace zoom_test
