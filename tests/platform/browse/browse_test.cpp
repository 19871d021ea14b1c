// The list controller over real in-memory tables: page loads that read one page whatever the table's size,
// scrolling, the record of the selected row, range limits of a child list, step locators and row styles.
#include <QTest>
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "platform/browse/browse_manager.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

using Strings = std::vector<std::string>;

// Returns the slice names[from, from + count). The caller keeps from + count within names.size(),
// because iterators beyond end() are undefined. Example: Range({"a", "b", "c", "d"}, 1, 2) gives
// {"b", "c"}.
Strings Range(const Strings& names, std::size_t from, std::size_t count) {
    return Strings(names.begin() + std::ptrdiff_t(from), names.begin() + std::ptrdiff_t(from + count));
}

// Wires one BrowseManager to the "?LIST" control of a two-list window over an in-memory firm
// table. Each test calls Open exactly once before it touches browse, page or ReadsOf.
class FirmBrowseTest : public ::testing::Test {
protected:
    // The order of these steps matters. The row height is set before VisibleRows is read, so page
    // counts 14-pixel rows. The sort order, locator and column are attached before
    // ApplySortOrder(true) does the first load, so that load already fills a page.
    void Open(const Strings& names) {
        table = std::make_unique<FirmTable>(names);
        window = std::make_unique<RecordingWindow>(TwoListWindow());
        window->ControlAs<BrowseList>("?LIST")->SetRowHeight(14);
        browse.Setup(*window, "?LIST", table->file);
        browse.DefineSortOrder("FIR:Key");
        browse.AttachLocator("FIR:FIRMAADI");
        browse.AttachColumn("FIR:FIRMAADI", "", 80);
        // page is the number of rows the list shows. The expected slices in every test are
        // computed from it, so no test depends on a fixed widget size.
        page = window->ControlAs<BrowseList>("?LIST")->VisibleRows();
        ASSERT_GT(page, 4);
        browse.ApplySortOrder(true);
    }
    // Rows read by the next operation.
    template <class F> std::int64_t ReadsOf(F operation) {
        const std::int64_t before = browse.RowsRead();
        operation();
        return browse.RowsRead() - before;
    }
    std::unique_ptr<FirmTable> table;
    std::unique_ptr<RecordingWindow> window;
    BrowseManager browse;
    int page = 0;
};

// With 3000 rows, each scroll must read exactly one page, not the table. If page were 10: PageDown
// shows names[10, 20), ScrollBottom shows names[2990, 3000) with the last shown row selected, and
// PageUp shows names[2980, 2990).
TEST_F(FirmBrowseTest, PageLoadsReadOnlyAPageOfALargeTable) {
    const Strings names = NumberedFirms(3000);
    Open(names);
    EXPECT_EQ(QueueColumn(browse, "FIR:FIRMAADI"), Range(names, 0, std::size_t(page)));
    EXPECT_EQ(ReadsOf([&] { browse.OnScroll(EventKind::PageDown); }), page);
    EXPECT_EQ(QueueColumn(browse, "FIR:FIRMAADI"), Range(names, std::size_t(page), std::size_t(page)));
    EXPECT_EQ(ReadsOf([&] { browse.OnScroll(EventKind::ScrollBottom); }), page);
    EXPECT_EQ(QueueColumn(browse, "FIR:FIRMAADI"), Range(names, names.size() - std::size_t(page), std::size_t(page)));
    EXPECT_EQ(browse.Selected(), page - 1);
    EXPECT_EQ(ReadsOf([&] { browse.OnScroll(EventKind::PageUp); }), page);
    EXPECT_EQ(QueueColumn(browse, "FIR:FIRMAADI"),
              Range(names, names.size() - 2 * std::size_t(page), std::size_t(page)));
    // A forced reload may read one row beyond the page but must keep the same slice on screen.
    EXPECT_LE(ReadsOf([&] { browse.ApplySortOrder(true); }), page + 1) << "a forced reload stays where it is";
    EXPECT_EQ(QueueColumn(browse, "FIR:FIRMAADI"),
              Range(names, names.size() - 2 * std::size_t(page), std::size_t(page)));
    EXPECT_EQ(ReadsOf([&] { browse.OnScroll(EventKind::ScrollTop); }), page);
    EXPECT_EQ(browse.QueueValue(0, "FIR:FIRMAADI"), "F00001");
}

// 40 rows. With the selection on the last shown row, ScrollDown reads a single row. The slice
// shifts by one to names[1, page + 1), and the selection stays on the bottom index.
TEST_F(FirmBrowseTest, MovingPastTheLastShownRowLoadsOneRowAndKeepsThePageFull) {
    const Strings names = NumberedFirms(40);
    Open(names);
    browse.SelectRow(page - 1);
    EXPECT_EQ(ReadsOf([&] { browse.OnScroll(EventKind::ScrollDown); }), 1);
    EXPECT_EQ(QueueColumn(browse, "FIR:FIRMAADI"), Range(names, 1, std::size_t(page)));
    EXPECT_EQ(browse.Selected(), page - 1);
    browse.SelectRow(0);
    browse.OnScroll(EventKind::ScrollUp);
    EXPECT_EQ(QueueColumn(browse, "FIR:FIRMAADI"), Range(names, 0, std::size_t(page)));
    browse.OnScroll(EventKind::ScrollUp); // at the first row of the table nothing moves
    EXPECT_EQ(browse.QueueValue(0, "FIR:FIRMAADI"), "F00001");
    browse.OnScroll(EventKind::ScrollBottom);
    // Here the queue is neither shortened nor emptied: it stays page rows long and still ends with
    // the table's last firm.
    browse.OnScroll(EventKind::PageDown); // past the end: the last page stays
    EXPECT_EQ(browse.QueueValue(page - 1, "FIR:FIRMAADI"), "F00040");
    EXPECT_EQ(int(browse.Queue().size()), page);
}

// The resize runs inside onOpen while the window is executing. The test checks that a taller list
// refills the queue to its new VisibleRows while the top row stays F00001.
TEST_F(FirmBrowseTest, AListThatGrowsLoadsALargerPage) {
    Open(NumberedFirms(200));
    auto* list = window->ControlAs<BrowseList>("?LIST");
    window->onOpen = [&](RecordingWindow& w) {
        const int before = list->VisibleRows();
        list->resize(list->width(), list->height() * 2);
        EXPECT_GT(list->VisibleRows(), before);
        w.PostClose();
    };
    window->Execute();
    EXPECT_EQ(int(browse.Queue().size()), list->VisibleRows());
    EXPECT_EQ(browse.QueueValue(0, "FIR:FIRMAADI"), "F00001") << "the first row stays";
}

// SelectRow takes a zero-based index, so row 3 is the fourth firm, F00004, whose SIRANO is 4 in
// this fixture. The buffer must follow the selected row, not the last record a load read.
TEST_F(FirmBrowseTest, TheFileBufferHoldsTheSelectedRowsRecord) {
    Open(NumberedFirms(30));
    browse.SelectRow(3);
    EXPECT_EQ(table->record.FIRMAADI, "F00004");
    EXPECT_EQ(table->record.SIRANO, 4);
    browse.OnScroll(EventKind::PageDown); // a load reads other records into the buffer on its way
    EXPECT_EQ(table->record.FIRMAADI, browse.QueueValue(browse.Selected(), "FIR:FIRMAADI"));
    table->record.FIRMAADI = "changed";
    // After the buffer is changed by hand, SyncRecord brings the buffer and the selected queue
    // entry back into agreement.
    window->SyncRecord();
    EXPECT_EQ(table->record.FIRMAADI, browse.QueueValue(browse.Selected(), "FIR:FIRMAADI"));
}

// The names are already in collation order, with Ç between B and D. The cases run one after
// another on the same list. Each case checks both the highlighted queue row and the record buffer.
TEST_F(FirmBrowseTest, AStepLocatorMovesToTheFirstRowBeginningWithTheTypedCharacter) {
    Strings names = {"Akın", "Beta", "Bora", "Çınar", "Delta", "Mavi", "Mersin", "Rüzgar", "Sis", "Tan"};
    Open(names);
    struct Case {
        const char* typed;
        const char* selected;
    };
    const Case cases[] = {
        {"m", "Mavi"},                   // without regard to case
        {"B", "Beta"},   {"Ç", "Çınar"}, // Turkish letters in the collation order
        {"P", "Rüzgar"},                 // none begins with P: where such a row would stand
        {"Z", "Tan"},                    // after the last row: the last row
    };
    for (const Case& c : cases) {
        // A letter with no match lands on the first row after the place it would sort to: P lands
        // on Rüzgar. A letter beyond the end lands on the last row: Z lands on Tan.
        browse.Locate(c.typed);
        ASSERT_GE(browse.Selected(), 0) << c.typed;
        EXPECT_EQ(browse.QueueValue(browse.Selected(), "FIR:FIRMAADI"), c.selected) << c.typed;
        EXPECT_EQ(table->record.FIRMAADI, c.selected) << c.typed;
    }
}

// The child's range reads the parent's record buffer through the lambda. So after every parent
// SelectRow, the child is reloaded with ApplySortOrder(true) to pick up the new firm. Alfa has
// three modules, Beta has one and Gama has one.
TEST(ChildBrowse, ARangeLimitsTheChildListToTheParentsCurrentRow) {
    FirmTable firms({"Alfa", "Beta", "Gama"});
    ModuleTable modules(
        {{"Alfa", "FENTAL"}, {"Alfa", "SUVANI"}, {"Alfa", "LOPREN"}, {"Beta", "GARVANE"}, {"Gama", "FENTAL"}});
    RecordingWindow window(TwoListWindow());
    BrowseManager parent, child;
    parent.Setup(window, "?LIST", firms.file);
    parent.DefineSortOrder("FIR:Key");
    parent.AttachColumn("FIR:FIRMAADI");
    child.Setup(window, "?LIST:2", modules.file);
    child.DefineSortOrder("PRG:Key");
    child.LimitRange("PRG:FIRMAAD", [&firms] { return firms.record.FIRMAADI; });
    child.AttachColumn("PRG:AD");
    // PRG:FIRMAAD is attached as a field, not a column, yet QueueColumn can still read it on the
    // next lines.
    child.AttachField("PRG:FIRMAAD");
    parent.ApplySortOrder(true);
    child.ApplySortOrder(true);
    EXPECT_EQ(QueueColumn(child, "PRG:AD"), (Strings{"SUVANI", "LOPREN", "FENTAL"})) << "module keys descending";
    EXPECT_EQ(QueueColumn(child, "PRG:FIRMAAD"), (Strings{"Alfa", "Alfa", "Alfa"}));
    parent.SelectRow(1);
    child.ApplySortOrder(true);
    EXPECT_EQ(QueueColumn(child, "PRG:AD"), Strings{"GARVANE"});
    EXPECT_EQ(modules.record.AD, "GARVANE");
    parent.SelectRow(2);
    child.ApplySortOrder(true);
    // Gama's range holds only one row. ScrollBottom stays on it and never reaches Alfa's FENTAL,
    // which lies outside the range.
    child.OnScroll(EventKind::ScrollBottom);
    EXPECT_EQ(QueueColumn(child, "PRG:AD"), Strings{"FENTAL"});
}

// The range value matches no module, since the only module belongs to "Başka". The empty result
// must give an empty queue, a selection of -1, a null selected row and a cleared AD in the buffer.
TEST(ChildBrowse, AnEmptyRangeGivesAnEmptyQueueAndAClearedRecord) {
    FirmTable firms({"Yalnız"});
    ModuleTable modules({{"Başka", "FENTAL"}});
    RecordingWindow window(TwoListWindow());
    BrowseManager child;
    child.Setup(window, "?LIST:2", modules.file);
    child.DefineSortOrder("PRG:Key");
    child.LimitRange("PRG:FIRMAAD", [] { return std::string("Yalnız"); });
    child.AttachColumn("PRG:AD");
    child.ApplySortOrder(true);
    EXPECT_TRUE(child.Queue().empty());
    EXPECT_EQ(child.Selected(), -1);
    EXPECT_EQ(child.SelectedRow(), nullptr);
    EXPECT_EQ(modules.record.AD, "");
}

// Stripes by position in the list, as the console's lists draw them.
class StripedBrowse : public BrowseManager {
protected:
    // The base load fills the queue first. Each row's styles are then replaced by one entry: 1 for
    // even queue positions and 2 for odd ones. Because the stripe follows the queue position and
    // not the table row, a row changes colour when the list scrolls.
    void LoadPage(PageLoad how) override {
        BrowseManager::LoadPage(how);
        for (std::size_t i = 0; i < Queue().size(); ++i) {
            Queue()[i].styles.assign(1, i % 2 == 0 ? 1 : 2);
        }
    }
};

// Style 1 has no background (-1) and style 2 has 0xDCDCDC. So row 0 must report no BackgroundRole,
// and row 1 must report grey with the style's 10 as its point size.
TEST(RowStyles, ALoadPageOverrideStylesTheRowsTheListShows) {
    FirmTable firms(NumberedFirms(30));
    RecordingWindow window(TwoListWindow());
    auto* list = window.ControlAs<BrowseList>("?LIST");
    list->SetRowHeight(14);
    list->SetStyle(1, RowStyle{"DejaVu Sans", 10, 400, -1, -1, -1, -1});
    list->SetStyle(2, RowStyle{"DejaVu Sans", 10, 400, -1, 0xDCDCDC, -1, -1});
    StripedBrowse browse;
    browse.Setup(window, "?LIST", firms.file);
    browse.DefineSortOrder("FIR:Key");
    browse.AttachColumn("FIR:FIRMAADI");
    browse.ApplySortOrder(true);
    const QModelIndex second = list->model()->index(1, 0);
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::BackgroundRole), QVariant()) << "style 1 has no background";
    EXPECT_EQ(second.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(second.data(Qt::FontRole).value<QFont>().pointSize(), 10);
    // One row down: the row that was second is first now and plain.
    browse.SelectRow(list->VisibleRows() - 1);
    browse.OnScroll(EventKind::ScrollDown);
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::DisplayRole).toString(), QString("F00002"));
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::BackgroundRole), QVariant());
}

// The keys go through the list widget's own events while the window runs. From the bottom row,
// Down shifts the page by one, so the top becomes names[1]. PageDown then adds one page. If page
// were 10, the top would end as names[11], "F00012".
TEST(BrowseKeys, KeysOnTheListScrollAndLocateThroughTheWindowsEvents) {
    FirmTable firms(NumberedFirms(100));
    RecordingWindow window(TwoListWindow());
    auto* list = window.ControlAs<BrowseList>("?LIST");
    list->SetRowHeight(14);
    BrowseManager browse;
    browse.Setup(window, "?LIST", firms.file);
    browse.DefineSortOrder("FIR:Key");
    browse.AttachLocator("FIR:FIRMAADI");
    browse.AttachColumn("FIR:FIRMAADI");
    browse.ApplySortOrder(true);
    const int page = list->VisibleRows();
    window.onOpen = [&](RecordingWindow& w) {
        browse.SelectRow(page - 1);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_PageDown);
        w.PostClose();
    };
    window.Execute();
    EXPECT_EQ(browse.QueueValue(0, "FIR:FIRMAADI"), NumberedFirms(100)[std::size_t(page) + 1]);
}

} // namespace
} // namespace ui_test
