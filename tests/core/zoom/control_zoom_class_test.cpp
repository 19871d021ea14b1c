// The zoom of one control: wheel amounts, the keys, the lower bound, reset, replay and switching off.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "core/zoom/control_zoom_class.h"
#include "zoom_window.h"

namespace zoom_test {
namespace {

// The window's text control is set to 8 points before Init, so 8 is the size every step and reset
// counts from.
class ControlZoomTest : public ::testing::Test {
protected:
    WindowController window{ZoomWindow(9)};
    ControlZoomClass zoom;
    QWidget* text = nullptr;
    void SetUp() override {
        text = window.Control("?PRM:DEGER");
        QFont font = text->font();
        font.setPointSize(8);
        text->setFont(font);
        // Init comes after the font is set, which is why ORIGFONTSIZE is 8.
        zoom.Init(window, "?PRM:DEGER");
    }
};

TEST_F(ControlZoomTest, CtrlWheelChangesOnePointPerWholeNotch) {
    struct Case {
        int amount;
        int points;
        int steps;
    };
    // Each case starts where the one before ended.
    const Case cases[] = {{120, 9, 1}, {240, 11, 3}, {60, 11, 3}, {-60, 11, 3}, {-120, 10, 2}, {-360, 7, -1}};
    for (const Case& c : cases) {
        Wheel(text, c.amount, Qt::ControlModifier);
        EXPECT_EQ(Points(text), c.points) << c.amount;
        EXPECT_EQ(zoom.GetSteps(), c.steps) << c.amount;
    }
    EXPECT_EQ(zoom.FEQ, 2);
    EXPECT_EQ(zoom.ORIGFONTSIZE, 8);
}

TEST_F(ControlZoomTest, KeysOfTheMainKeyboardAndTheKeypadZoomAndReset) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers extra;
        int points;
    };
    const Case cases[] = {
        {Qt::Key_Plus, Qt::KeypadModifier, 9},
        {Qt::Key_Equal, Qt::NoModifier, 10}, // the plus key of the main keyboard, unshifted
        {Qt::Key_Plus, Qt::ShiftModifier, 11},
        {Qt::Key_Minus, Qt::KeypadModifier, 10},
        {Qt::Key_Minus, Qt::NoModifier, 9},
        {Qt::Key_0, Qt::NoModifier, 8},
        {Qt::Key_Plus, Qt::NoModifier, 9},
        {Qt::Key_0, Qt::KeypadModifier, 8},
    };
    for (const Case& c : cases) {
        QTest::keyClick(text, c.key, Qt::ControlModifier | c.extra);
        EXPECT_EQ(Points(text), c.points) << c.key;
    }
    EXPECT_EQ(zoom.GetSteps(), 0);
    EXPECT_TRUE(static_cast<QPlainTextEdit*>(text)->toPlainText().isEmpty()) << "handled keys do not reach the field";
}

TEST_F(ControlZoomTest, TheFontNeverGoesBelowSixPoints) {
    QTest::keyClick(text, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Minus, Qt::ControlModifier);
    // 8 to 7 to 6; the third press is refused, so the steps stay at -2.
    EXPECT_EQ(Points(text), 6);
    QTest::keyClick(text, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Points(text), 6);
    EXPECT_EQ(zoom.GetSteps(), -2);
    Wheel(text, -240, Qt::ControlModifier); // a step past the bound is refused whole
    EXPECT_EQ(zoom.GetSteps(), -2);
}

TEST_F(ControlZoomTest, CtrlZeroAfterThreeEnlargementsComesBackToTheStart) {
    zoom.ZoomSteps(3);
    // ZoomSteps moves by its count from the current level: 8 plus 3 steps is 11.
    EXPECT_EQ(Points(text), 11);
    EXPECT_EQ(zoom.GetSteps(), 3);
    QTest::keyClick(text, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(Points(text), 8);
    EXPECT_EQ(zoom.GetSteps(), 0);
}

TEST_F(ControlZoomTest, OtherInputReachesTheControlUnchanged) {
    auto* field = static_cast<QPlainTextEdit*>(text);
    field->setPlainText(QString("satır\n").repeated(200));
    field->verticalScrollBar()->setValue(0);
    Wheel(text, -120, Qt::NoModifier);
    EXPECT_GT(field->verticalScrollBar()->value(), 0) << "the wheel without Ctrl scrolls";
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A is not a zoom key, so the field handles it.
    EXPECT_TRUE(field->textCursor().hasSelection()) << "Ctrl+A selects as it always does";
    EXPECT_EQ(Points(text), 8);
    EXPECT_EQ(zoom.GetSteps(), 0);
}

TEST_F(ControlZoomTest, SwitchedOffOrKilledItZoomsNothing) {
    // With ISENABLED at 0, neither the wheel nor the key zooms; after Kill the wheel does nothing
    // even with ISENABLED back at 1.
    zoom.ISENABLED = 0;
    Wheel(text, 120, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Points(text), 8);
    zoom.ISENABLED = 1;
    zoom.Kill();
    Wheel(text, 120, Qt::ControlModifier);
    EXPECT_EQ(Points(text), 8);
    EXPECT_EQ(zoom.GetSteps(), 0);
}

TEST_F(ControlZoomTest, ASavedLevelIsReplayedWithinTheBound) {
    zoom.ZoomSteps(-10);
    EXPECT_EQ(Points(text), 6);
    EXPECT_EQ(zoom.GetSteps(), -2) << "only the steps that could be applied count";
    zoom.ZoomSteps(0);
    // ZoomSteps moves relative to the current level, so a count of zero leaves -2 in place.
    EXPECT_EQ(zoom.GetSteps(), -2);
}

TEST_F(ControlZoomTest, ThePercentageIsRoundedHalfAwayFromZero) {
    // From here on, each change writes the percentage into "?PERCENT".
    zoom.SetInfoControl(3);
    EXPECT_EQ(window.Text("?PERCENT"), "100%");
    zoom.ZoomSteps(1); // 9 of 8 points: 112.5 %
    EXPECT_EQ(window.Text("?PERCENT"), "113%");
    zoom.ZoomSteps(-2); // 7 of 8: 87.5 %
    EXPECT_EQ(window.Text("?PERCENT"), "88%");
}

TEST(ControlZoomInit, AMissingControlLeavesTheObjectInert) {
    WindowController window(ZoomWindow(9));
    ControlZoomClass zoom;
    zoom.Init(window, "?NONE");
    zoom.ZoomSteps(3);
    EXPECT_EQ(zoom.GetSteps(), 0);
    // With no control found, nothing is attached and later calls change nothing.
    EXPECT_EQ(zoom.Widget(), nullptr);
}

} // namespace
} // namespace zoom_test
