// The scroll thumb of a list: its step table, where it shows the page, and the page a drag brings, read from
// the store a page at a time whatever the size of the table.
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "platform/browse/browse_manager.h"
#include "platform/browse/step_text_locator.h"
#include "platform/text/locale.h"
#include "support/ui_pointer.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

using Strings = std::vector<std::string>;

// For each character set and case mode, the texts are sorted with the comparison that matches the
// key. Then each text's place must not fall below the place of the text before it, must stay at or
// below 1.0, and must survive a round trip through TextAt. The first and last texts must get
// distinct places.
TEST(StepTextLocatorTest, PlacesFollowTheKeyOrderAndADraggedPlaceFindsItsText) {
    struct Case {
        int characters;
        bool caseSensitive;
        Strings texts;
    };
    const int letters = StepTextLocator::kUpperLetters | StepTextLocator::kLowerLetters;
    const Case cases[] = {
        {letters, true, {"Abc", "Çay", "Deniz", "Zeytin", "ağaç", "şeker", "zil", "İzmir", "ılık", "Ozan", "öykü"}},
        {letters, false, {"abc", "Bora", "çam", "Deniz", "İzmir", "ozan", "Şile", "zil", "Ümit", "ılgın"}},
        {StepTextLocator::kDigits, false, {"2003", "2015", "2026", "5", "9", "10"}},
    };
    for (const Case& c : cases) {
        StepTextLocator steps;
        steps.Init(c.characters, c.caseSensitive);
        Strings ordered = c.texts;
        // Compare or CompareNoCase is chosen to match caseSensitive, so the expected order is the
        // key's own order, including Turkish letters.
        std::sort(ordered.begin(), ordered.end(), [&](const std::string& a, const std::string& b) {
            return (c.caseSensitive ? platform::text::Compare(a, b) : platform::text::CompareNoCase(a, b)) < 0;
        });
        // before starts at -1 so that a first place of 0 still passes EXPECT_GE.
        double before = -1;
        for (const std::string& text : ordered) {
            const double place = steps.PlaceOf(text);
            EXPECT_GE(place, before) << text << ": the thumb never runs against the order";
            EXPECT_LE(place, 1.0) << text;
            before = place;
            // The text a place looks for stands at that place, so a drag there finds this row's neighbours.
            EXPECT_DOUBLE_EQ(steps.PlaceOf(steps.TextAt(place)), place) << text;
        }
        // The comparison is strict: if every text got the same place, the thumb could not show
        // where a page lies.
        EXPECT_LT(steps.PlaceOf(ordered.front()), steps.PlaceOf(ordered.back()));
    }
}

TEST(StepTextLocatorTest, AKeyWithoutCaseGivesBothCasesOnePlace) {
    StepTextLocator insensitive;
    insensitive.Init(StepTextLocator::kUpperLetters | StepTextLocator::kLowerLetters, false);
    EXPECT_DOUBLE_EQ(insensitive.PlaceOf("mavi"), insensitive.PlaceOf("MAVİ") == insensitive.PlaceOf("MAVI")
                                                      ? insensitive.PlaceOf("MAVI")
                                                      : insensitive.PlaceOf("Mavi"));
    EXPECT_DOUBLE_EQ(insensitive.PlaceOf("kale"), insensitive.PlaceOf("KALE"));
    StepTextLocator sensitive;
    sensitive.Init(StepTextLocator::kUpperLetters | StepTextLocator::kLowerLetters, true);
    EXPECT_NE(sensitive.PlaceOf("kale"), sensitive.PlaceOf("KALE"));
    // A case-sensitive table must keep the two cases apart. The empty text sits at place 0.
    EXPECT_DOUBLE_EQ(sensitive.PlaceOf(""), 0.0);
    // A place below 0 must give the same text as place 0.
    EXPECT_DOUBLE_EQ(sensitive.TextAt(0) == sensitive.TextAt(-1) ? 1 : 0, 1);
}

// Firm names spread over the alphabet: 40 for each of the 26 letters, "A000" ... "Z039".
Strings SpreadNames() {
    // The result has 26 × 40 = 1040 names, already in key order, because each letter comes first
    // and then a zero-padded number. name[8] holds the four characters and the terminator.
    Strings names;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (int i = 0; i < 40; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "%c%03d", letter, i);
            names.emplace_back(name);
        }
    }
    return names;
}

// steps is initialised before DefineSortOrder(steps, ...) receives it. steps is declared before
// browse, so it is destroyed after browse. With withSteps false, the same table is opened without
// a step table.
class ThumbTest : public ::testing::Test {
protected:
    void Open(const Strings& names, bool withSteps = true) {
        table = std::make_unique<FirmTable>(names);
        window = std::make_unique<RecordingWindow>(TwoListWindow());
        list = window->ControlAs<BrowseList>("?LIST");
        list->SetRowHeight(14);
        browse.Setup(*window, "?LIST", table->file);
        steps.Init(StepTextLocator::kUpperLetters | StepTextLocator::kLowerLetters, false);
        if (withSteps) {
            browse.DefineSortOrder(steps, "FIR:Key");
        } else {
            browse.DefineSortOrder("FIR:Key");
        }
        browse.AttachLocator("FIR:FIRMAADI");
        browse.AttachColumn("FIR:FIRMAADI", "", 80);
        page = list->VisibleRows();
        ASSERT_GT(page, 4);
        browse.ApplySortOrder(true);
    }
    std::string Top() const { return browse.QueueValue(0, "FIR:FIRMAADI"); }
    std::unique_ptr<FirmTable> table;
    std::unique_ptr<RecordingWindow> window;
    BrowseList* list = nullptr;
    StepTextLocator steps;
    BrowseManager browse;
    int page = 0;
};

// For each letter, the drop position is PlaceOf(letter) scaled to the thumb's range. The page at
// that position must start with the letter, hold page rows and take at most two pages of reads.
// The thumb must end within range / 30 of the drop: if range were 3000, that is 100 steps either
// way. The letters are out of order, so drags go both ways.
TEST_F(ThumbTest, ADragShowsThePageAtThatPlaceAndReadsOnlyAPage) {
    Open(SpreadNames());
    ASSERT_TRUE(list->ThumbShown());
    EXPECT_EQ(list->ThumbPlace(), 0);
    EXPECT_TRUE(list->Thumb()->isEnabled());
    const int range = BrowseList::ThumbRange();
    for (const char* letter : {"N", "D", "Z", "B", "M"}) {
        const int place = int(std::lround(steps.PlaceOf(letter) * range));
        const std::int64_t before = browse.RowsRead();
        browse.OnThumb(place);
        EXPECT_LE(browse.RowsRead() - before, 2 * page) << letter;
        EXPECT_EQ(Top().substr(0, 1), letter);
        EXPECT_EQ(int(browse.Queue().size()), page);
        // The thumb stays about where it was let go: the page's first row stands there.
        EXPECT_NEAR(list->ThumbPlace(), place, range / 30) << letter;
    }
    // The two ends are exact: the range shows the last page ending in Z039, and 0 shows A000 on
    // top.
    browse.OnThumb(range);
    EXPECT_EQ(browse.QueueValue(page - 1, "FIR:FIRMAADI"), "Z039");
    EXPECT_EQ(list->ThumbPlace(), range);
    browse.OnThumb(0);
    EXPECT_EQ(Top(), "A000");
    EXPECT_EQ(list->ThumbPlace(), 0);
}

// Twenty PageDowns must never move the thumb backwards. Locating "m" must then put M000 on top,
// with the thumb near M's place in the step table.
TEST_F(ThumbTest, KeysAndPagesMoveTheThumbWithTheRows) {
    Open(SpreadNames());
    browse.OnScroll(EventKind::ScrollBottom);
    EXPECT_EQ(list->ThumbPlace(), BrowseList::ThumbRange());
    browse.OnScroll(EventKind::ScrollTop);
    EXPECT_EQ(list->ThumbPlace(), 0);
    int last = 0;
    for (int i = 0; i < 20; ++i) {
        browse.OnScroll(EventKind::PageDown);
        EXPECT_GE(list->ThumbPlace(), last) << Top();
        last = list->ThumbPlace();
    }
    EXPECT_GT(last, 0);
    browse.Locate("m");
    EXPECT_EQ(Top(), "M000");
    EXPECT_NEAR(list->ThumbPlace(), steps.PlaceOf("M") * BrowseList::ThumbRange(), BrowseList::ThumbRange() / 30);
}

// Two rows fit inside the list. So the thumb is shown but disabled, and it sits at 0.
TEST_F(ThumbTest, AListThatShowsAllItsRowsHasNowhereToDrag) {
    Open({"Kuzey", "Güney"});
    EXPECT_TRUE(list->ThumbShown());
    EXPECT_FALSE(list->Thumb()->isEnabled());
    EXPECT_EQ(list->ThumbPlace(), 0);
}

// Without a step table there is no thumb, and OnThumb leaves the rows where they are.
TEST_F(ThumbTest, AnOrderWithoutAStepTableShowsNoThumb) {
    Open(SpreadNames(), false);
    EXPECT_FALSE(list->ThumbShown());
    browse.OnThumb(BrowseList::ThumbRange() / 2);
    EXPECT_EQ(Top(), "A000") << "nothing to place the rows by";
}

// A real drag with the mouse, top to bottom: the rows follow the thumb through the window's events, which take
// the place it was dragged to last, never one page load per mouse move piled up behind.
TEST_F(ThumbTest, AMouseDragThroughTheWindowLoadsThePagesItStopsAt) {
    // RunSteps runs the lambdas in order inside the window's loop. The second step runs only after
    // the drag's queued events were handled, so readByDrag (starting at -before) counts every read
    // of the drag.
    Open(SpreadNames());
    std::int64_t readByDrag = 0;
    const int response = window->RunSteps({
        [&] {
            QScrollBar* thumb = list->Thumb();
            // The option copies the bar's range, position and page step. This lets subControlRect
            // return the handle's current rectangle, so the press lands on the handle and not in
            // the trough.
            QStyleOptionSlider option;
            option.initFrom(thumb);
            option.orientation = Qt::Vertical;
            option.minimum = thumb->minimum();
            option.maximum = thumb->maximum();
            option.sliderPosition = thumb->sliderPosition();
            option.sliderValue = thumb->value();
            option.pageStep = thumb->pageStep();
            const QRect handle =
                thumb->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, thumb);
            ASSERT_TRUE(handle.isValid());
            const std::int64_t before = browse.RowsRead();
            QTest::mousePress(thumb, Qt::LeftButton, {}, handle.center());
            // The pointer moves in 4-pixel steps down the bar and then 20 pixels below it.
            // Releasing there should leave the thumb at the end of its range.
            for (int y = handle.center().y(); y < thumb->height(); y += 4) {
                QTest::mouseMove(thumb, QPoint(handle.center().x(), y));
            }
            QTest::mouseMove(thumb, QPoint(handle.center().x(), thumb->height() + 20));
            QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(handle.center().x(), thumb->height() + 20));
            readByDrag = -before;
        },
        [&] { readByDrag += browse.RowsRead(); },
    });
    EXPECT_EQ(response, kResponseCancelled);
    EXPECT_EQ(browse.QueueValue(page - 1, "FIR:FIRMAADI"), "Z039");
    EXPECT_EQ(list->ThumbPlace(), BrowseList::ThumbRange());
    EXPECT_GE(readByDrag, page);
    // 26 × 40 / 4 = 260 rows is a quarter of the table. The drag must stay under it, yet read at
    // least one page.
    EXPECT_LE(readByDrag, 26 * 40 / 4) << "a drag reads the pages it stops at, not the table";
}

TEST_F(ThumbTest, ClicksBesideTheThumbPageTheRows) {
    Open(SpreadNames());
    QScrollBar* thumb = list->Thumb();
    window->RunSteps({
        [&] { QTest::mouseClick(thumb, Qt::LeftButton, {}, QPoint(thumb->width() / 2, thumb->height() - 30)); },
    });
    EXPECT_EQ(Top(), SpreadNames()[std::size_t(page)]);
}

// The pointer over the bar beside the rows reaches the thumb, its handle, arrows and trough, also after the
// list changed its size; what it does there moves the rows. The events go to the window at screen positions,
// as a real pointer's do, so whatever lies over the thumb would take them.
TEST_F(ThumbTest, ThePointerOverTheBarReachesTheThumbAndMovesTheRows) {
    using namespace tavlo::test;
    Open(SpreadNames());
    const Strings names = SpreadNames();
    QScrollBar* thumb = list->Thumb();
    // The centre of each part comes from ScrollBarPartOnScreen. The pointer events then land at
    // screen positions, and whatever lies over the bar there would receive them.
    auto centre = [thumb](QStyle::SubControl part) { return ScrollBarPartOnScreen(*thumb, part).center(); };
    auto indexOf = [&](const std::string& name) {
        return int(std::find(names.begin(), names.end(), name) - names.begin());
    };
    auto highlighted = [&] { return indexOf(browse.QueueValue(browse.Selected(), "FIR:FIRMAADI")); };
    // A fourth entry follows: the highlighted row after the wheel notch.
    std::vector<int> places; // the highlighted row, the top row, the highlighted row
    const int response = window->RunSteps({
        [&] {
            EXPECT_EQ(ScrollBarPartsOutOfReach(*thumb), Strings{});
            PointerClick(centre(QStyle::SC_ScrollBarAddLine));
        },
        [&] {
            places.push_back(highlighted());
            PointerClick(centre(QStyle::SC_ScrollBarAddPage));
        },
        [&] {
            places.push_back(indexOf(Top()));
            places.push_back(highlighted());
            PointerWheel(centre(QStyle::SC_ScrollBarSlider), 1);
        },
        [&] {
            places.push_back(highlighted());
            // The resize shrinks the list by 30 by 56 before the reachability check and the drag
            // in the next step run again.
            list->resize(list->width() - 30, list->height() - 56);
        },
        [&] {
            EXPECT_EQ(ScrollBarPartsOutOfReach(*thumb), Strings{}) << "after a resize";
            const QPoint handle = centre(QStyle::SC_ScrollBarSlider);
            // below is the bar's last pixel row in screen coordinates, so the release still falls
            // on the bar.
            const QPoint below(handle.x(), thumb->mapToGlobal(QPoint(0, thumb->height() - 1)).y());
            PointerPress(handle);
            for (int y = handle.y(); y < below.y(); y += 4) {
                PointerMove(QPoint(handle.x(), y));
            }
            PointerMove(below);
            PointerRelease(below);
        },
        [] {},
    });
    EXPECT_EQ(response, kResponseCancelled);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0], 1) << "the arrow moves the highlight a row down";
    EXPECT_EQ(places[1], page) << "the trough brings the next page";
    EXPECT_EQ(places[3], places[2] - 1) << "a wheel notch moves the highlight a row up";
    ASSERT_FALSE(browse.Queue().empty());
    EXPECT_EQ(browse.QueueValue(int(browse.Queue().size()) - 1, "FIR:FIRMAADI"), "Z039") << "the drag to the end";
    EXPECT_EQ(list->ThumbPlace(), BrowseList::ThumbRange());
}

} // namespace
} // namespace ui_test
