// Lists sorted by their column headers, orders swapped in as text, and the type-ahead locator.
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "platform/browse/browse_manager.h"
#include "platform/browse/sort_header.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

using Strings = std::vector<std::string>;

class SortTest : public ::testing::Test {
protected:
    // Firms added in an order that differs from the name order: their numbers give a second order.
    FirmTable firms{{"Delta", "alfa", "Çınar", "Beta"}};
    RecordingWindow window{TwoListWindow()};
    BrowseManager browse;
    BrowseList* list = nullptr;
    void SetUp() override {
        list = window.ControlAs<BrowseList>("?LIST");
        browse.Setup(window, "?LIST", firms.file);
        browse.DefineSortOrder("FIR:Key");
        browse.AttachLocator("FIR:FIRMAADI", LocatorKind::TypeAhead);
        browse.AttachColumn("FIR:FIRMAADI", "Firma", 50);
        browse.AttachColumn("FIR:SIRANO", "Sıra", 20);
        browse.ApplySortOrder(true);
    }
    void ClickHeader(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QHeaderView* header = list->horizontalHeader();
        // Columns are counted from 1 and header sections from 0. The click lands at the middle of
        // the section, 5 pixels down.
        const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, QPoint(x, 5));
    }
};

TEST_F(SortTest, SwappedOrdersSortByFieldsAndRecallBringsBackTheKey) {
    EXPECT_EQ(QueueColumn(browse, "FIR:FIRMAADI"), (Strings{"alfa", "Beta", "Çınar", "Delta"}));
    // "-FIR:SIRANO" sorts by number descending, giving 4, 3, 2, 1. "+UPPER(...)" sorts by
    // upper-cased name ascending, which here matches the key order.
    browse.SwapSortOrder("-FIR:SIRANO");
    EXPECT_TRUE(browse.OrderSwapped());
    EXPECT_EQ(QueueColumn(browse, "FIR:SIRANO"), (Strings{"4", "3", "2", "1"}));
    browse.SwapSortOrder("+UPPER(FIR:FIRMAADI)");
    EXPECT_EQ(QueueColumn(browse, "FIR:FIRMAADI"), (Strings{"alfa", "Beta", "Çınar", "Delta"}));
    // Recall alone does not reload the rows; ApplySortOrder brings back the key order, 2, 4, 3, 1.
    browse.RecallSortOrder();
    browse.ApplySortOrder(true);
    EXPECT_FALSE(browse.OrderSwapped());
    EXPECT_EQ(QueueColumn(browse, "FIR:SIRANO"), (Strings{"2", "4", "3", "1"}));
}

TEST_F(SortTest, HeaderClicksSortReverseAddAndClear) {
    SortHeader sort;
    sort.Init(window, "?LIST", browse);
    struct Step {
        int column;
        Qt::KeyboardModifiers modifiers;
        const char* order;
        Strings headers;
        Strings numbers;
    };
    // A plain click sorts by that column alone, and a second click reverses it. Ctrl adds the
    // column as a further order, with the headers showing sign and position. Another plain click
    // replaces the whole order, and Shift clears it.
    const Step steps[] = {
        {2, Qt::NoModifier, "+FIR:SIRANO", {"Firma", "Sıra[+]"}, {"1", "2", "3", "4"}},
        {2, Qt::NoModifier, "-FIR:SIRANO", {"Firma", "Sıra[-]"}, {"4", "3", "2", "1"}},
        {1, Qt::ControlModifier, "-FIR:SIRANO,+UPPER(FIR:FIRMAADI)", {"Firma[+2]", "Sıra[-1]"}, {"4", "3", "2", "1"}},
        {1, Qt::NoModifier, "+UPPER(FIR:FIRMAADI)", {"Firma[+]", "Sıra"}, {"2", "4", "3", "1"}},
        {1, Qt::ShiftModifier, "", {"Firma", "Sıra"}, {"2", "4", "3", "1"}},
    };
    // Every click is made in onOpen, each followed by a posted "?check" event. This way each check
    // runs after the events of its click have been handled.
    window.onOpen = [&](RecordingWindow& w) {
        for (const Step& step : steps) {
            ClickHeader(step.column, step.modifiers);
            w.Post(EventKind::None, "?check");
        }
        w.PostClose();
    };
    std::size_t checked = 0;
    window.onEvent = [&](RecordingWindow&, const Event& event) {
        // Other events, and any check beyond the table, are ignored so that steps[checked] never
        // runs past its end.
        if (event.control != "?check" || checked >= std::size(steps)) {
            return;
        }
        const Step& step = steps[checked++];
        EXPECT_EQ(sort.OrderText(), step.order) << checked;
        EXPECT_EQ((Strings{list->HeaderText(1), list->HeaderText(2)}), step.headers) << checked;
        EXPECT_EQ(QueueColumn(browse, "FIR:SIRANO"), step.numbers) << checked;
    };
    window.Execute();
    EXPECT_EQ(checked, std::size(steps));
    EXPECT_FALSE(browse.OrderSwapped()) << "the Shift click brought the key order back";
}

TEST_F(SortTest, TypeAheadGathersCharactersAndBackspaceTakesOneBack) {
    // Ozea, Ozel and Ozelx share prefixes. Typing "Ozel" selects Ozel exactly, and after Backspace
    // the text "Oze" selects the first match, Ozea.
    FirmTable names({"Alfa", "Ozea", "Ozel", "Ozelx", "Zeta"});
    RecordingWindow w(TwoListWindow());
    BrowseManager typed;
    typed.Setup(w, "?LIST", names.file);
    typed.DefineSortOrder("FIR:Key");
    typed.AttachLocator("FIR:FIRMAADI", LocatorKind::TypeAhead);
    typed.AttachColumn("FIR:FIRMAADI");
    typed.ApplySortOrder(true);
    QWidget* widget = w.Control("?LIST");
    w.onOpen = [&](RecordingWindow& win) {
        QTest::keyClicks(widget, "Ozel");
        win.Post(EventKind::None, "?after-typing");
        QTest::keyClick(widget, Qt::Key_Backspace);
        win.Post(EventKind::None, "?after-backspace");
        win.PostClose();
    };
    Strings seen;
    w.onEvent = [&](RecordingWindow&, const Event& event) {
        if (event.control.rfind("?after", 0) == 0) {
            seen.push_back(typed.LocatorText() + "=" + typed.QueueValue(typed.Selected(), "FIR:FIRMAADI"));
        }
    };
    w.Execute();
    EXPECT_EQ(seen, (Strings{"Ozel=Ozel", "Oze=Ozea"}));
    // After scrolling to the top, Locate("Z") moves the selection to Zeta.
    typed.OnScroll(EventKind::ScrollTop);
    typed.Locate("Z");
    EXPECT_EQ(typed.QueueValue(typed.Selected(), "FIR:FIRMAADI"), "Zeta");
}

} // namespace
} // namespace ui_test
