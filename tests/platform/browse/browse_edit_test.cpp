// The edit buttons of a list: enabled as the rows allow, pressed by keys, the double-click and the popup, and
// the form run around the record with the reload after it.
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "platform/browse/browse_manager.h"
#include "support/ui_popup_answerer.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

using Strings = std::vector<std::string>;

// Adds four edit buttons below the lists of TwoListWindow. SetUp hands their names to
// SetEditControls.
WindowSpec EditWindow() {
    WindowSpec spec = TwoListWindow();
    spec.controls.push_back({"?INSERT", ControlKind::Button, 2, 180, 30, 10, "&Ekle"});
    spec.controls.push_back({"?CHANGE", ControlKind::Button, 34, 180, 30, 10, "&Değiştir"});
    spec.controls.push_back({"?DELETE", ControlKind::Button, 66, 180, 30, 10, "Si&l"});
    spec.controls.push_back({"?VIEW", ControlKind::Button, 98, 180, 30, 10, "İ&zle"});
    return spec;
}

// The form of the test: what it saw in the buffer, and what it writes.
class EditTest : public ::testing::Test {
protected:
    // The table starts empty, so each test makes its rows through the form or through TryAdd.
    FirmTable firms{{}};
    RecordingWindow window{EditWindow()};
    BrowseManager browse;
    // Each entry is "form number:request:buffer name". For example, "1:2:Yeni 1" is a change
    // request made with Yeni 1 in the buffer.
    Strings forms; // request and the buffer's name as the form found them
    void SetUp() override {
        browse.Setup(window, "?LIST", firms.file);
        browse.DefineSortOrder("FIR:Key");
        browse.AttachColumn("FIR:FIRMAADI");
        browse.SetEditControls({"?INSERT", "?CHANGE", "?DELETE", "?VIEW"}, 1, true);
        browse.ApplySortOrder(true);
        // Every button, key, double-click or popup choice ends here, so forms records exactly
        // which requests reached a form.
        window.onRunForm = [this](int number, int request) { return Form(number, request); };
    }
    // The form writes through the list's own file manager. It reports completed only when the
    // store call returns 0, so a failed add, put or delete counts as cancelled. Any other request,
    // such as view, writes nothing and cancels.
    int Form(int number, int request) {
        forms.push_back(std::to_string(number) + ":" + std::to_string(request) + ":" + firms.record.FIRMAADI);
        switch (request) {
        case kRequestInsert:
            // The number comes from forms.size() after the push, so the first insert makes "Yeni
            // 1" and the second makes "Yeni 2".
            firms.record.FIRMAADI = "Yeni " + std::to_string(forms.size());
            return firms.file.TryAdd() == 0 ? kResponseCompleted : kResponseCancelled;
        case kRequestChange:
            firms.record.FIRMAADI += " (değişti)";
            return firms.file.TryPut() == 0 ? kResponseCompleted : kResponseCancelled;
        case kRequestDelete:
            return firms.file.DeleteRecord() == 0 ? kResponseCompleted : kResponseCancelled;
        default:
            return kResponseCancelled;
        }
    }
    // A step that closed the window would leave the later steps unrun, so the count of steps and
    // the absence of a timeout are both checked.
    void RunSteps(std::vector<std::function<void()>> steps) {
        const std::size_t count = steps.size();
        window.RunSteps(std::move(steps));
        EXPECT_EQ(window.stepsRun, count);
        EXPECT_TRUE(window.Events("timed out").empty()) << "the window closed by itself";
    }
    Strings Rows() const { return QueueColumn(browse, "FIR:FIRMAADI"); }
};

TEST_F(EditTest, AnEmptyListOffersOnlyInsert) {
    EXPECT_TRUE(window.IsEnabled("?INSERT"));
    EXPECT_FALSE(window.IsEnabled("?CHANGE"));
    EXPECT_FALSE(window.IsEnabled("?DELETE"));
    EXPECT_FALSE(window.IsEnabled("?VIEW"));
    // With no rows, a change request returns cancelled without running the form.
    EXPECT_EQ(browse.Ask(kRequestChange), kResponseCancelled);
    EXPECT_TRUE(forms.empty()) << "no form for a row that is not there";
}

TEST_F(EditTest, KeysAndTheDoubleClickPressTheButtonsAndTheFormSeesTheRowsRecord) {
    auto* list = window.ControlAs<BrowseList>("?LIST");
    const auto doubleClickRow = [list](int row) {
        const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
        // A single click comes first so the view gets the press that a real double-click begins
        // with.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point); // the press of the double-click
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    };
    RunSteps({
        [&] { QTest::keyClick(list, Qt::Key_Insert); },
        [&] { QTest::keyClick(list, Qt::Key_Insert); },
        [&] {
            EXPECT_EQ(Rows(), (Strings{"Yeni 1", "Yeni 2"}));
            EXPECT_EQ(browse.QueueValue(browse.Selected(), "FIR:FIRMAADI"), "Yeni 2") << "the new record is selected";
            EXPECT_TRUE(window.IsEnabled("?CHANGE"));
            browse.SelectRow(0);
            QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
        },
        [&] { QTest::keyClick(list, Qt::Key_Return, Qt::ShiftModifier); },
        [&] { doubleClickRow(1); },
        [&] { QTest::keyClick(list, Qt::Key_Delete); },
    });
    // Traced: the two Insert keys run request 1 on an empty buffer. Ctrl+Return on row 0 changes
    // Yeni 1 (request 2). Shift+Return views it (request 6) and shows the new name. The
    // double-click on row 1 changes Yeni 2. Delete removes that row (request 3), leaving one row.
    const Strings expected = {
        "1:1:", "1:1:", "1:2:Yeni 1", "1:6:Yeni 1 (değişti)", "1:2:Yeni 2", "1:3:Yeni 2 (değişti)"};
    EXPECT_EQ(forms, expected);
    EXPECT_EQ(Rows(), Strings{"Yeni 1 (değişti)"});
}

TEST_F(EditTest, ThePopupOffersTheWiredButtons) {
    firms.record.FIRMAADI = "Tek";
    ASSERT_EQ(firms.file.TryAdd(), 0);
    // The row was added directly to the file, so the list is reloaded to show it. Otherwise change
    // and view would stay disabled.
    browse.ApplySortOrder(true);
    tavlo::test::PopupAnswerer answerer({"&View"});
    // A right-click alert opens the popup. The answerer picks "&View", so the form runs request 6
    // on "Tek".
    RunSteps({[this] { window.Post(Event{EventKind::AlertKey, "?LIST", MouseRight, {}, 0}); }});
    EXPECT_EQ(answerer.TopCaptions(), (Strings{"&Insert", "&Change", "&Delete", "&View"}));
    EXPECT_EQ(forms, Strings{"1:6:Tek"});
}

} // namespace
} // namespace ui_test
