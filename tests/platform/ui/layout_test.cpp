// Windows built from layout tables: dialog units of the window font, minimum size, status zones, colours,
// the diagonal gradient panel and the resizer.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/colour.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/window_resizer.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

// The platform's rule, computed here from the font itself: the average width of the 52 Latin letters,
// rounded, and the character height.
std::pair<int, int> ExpectedUnits(const QFont& font) {
    // Dividing by 26 gives twice the average, truncated; adding 1 and halving then rounds. For
    // example, 377 pixels gives 14 and then 7 (exact 7.25), and 390 pixels gives 15 and then 8
    // (exact 7.5).
    QFontMetrics metrics(font);
    const int total = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(total / 26 + 1) / 2, metrics.height()};
}

TEST(WindowLayout, ControlsStandInDialogUnitsOfTheWindowFont) {
    for (int size : {9, 12}) {
        WindowSpec spec = SmallWindow();
        spec.font.size = size;
        RecordingWindow window(spec);
        const auto [avg, height] = ExpectedUnits(window.Window()->font());
        ASSERT_GT(avg, 0);
        const QRect button = window.Control("?BUTTON:OK")->geometry();
        // A dialog unit is a quarter of the average width across and an eighth of the height down,
        // truncated after multiplying. With avg 7 and height 16, the OK button at (150,80) sized
        // 40x14 lands at (262,160) sized 70x28.
        EXPECT_EQ(button, QRect(150 * avg / 4, 80 * height / 8, 40 * avg / 4, 14 * height / 8)) << size;
        const QSize design = window.DesignSize();
        EXPECT_EQ(design.width(), 200 * avg / 4) << size;
        EXPECT_GE(design.height(), 100 * height / 8) << size;
        EXPECT_EQ(window.Window()->minimumSize(), design) << "a window is never smaller than its design";
    }
}

TEST(WindowLayout, PositionsReadBackInDialogUnitsAndTheHeightCanChange) {
    for (int size : {8, 9, 10, 12}) {
        WindowSpec spec = SmallWindow();
        spec.font.size = size;
        spec.resizable = false;
        spec.controls.push_back({"?CONVERSATION", ControlKind::Text, 15, 69, 253, 131});
        RecordingWindow window(spec);
        for (const ControlSpec& control : spec.controls) {
            // Reading a position back turns pixels into dialog units. At every font size from 8 to
            // 12 points, the round trip must give exactly the table's numbers.
            EXPECT_EQ(window.ControlPosition(control.useName),
                      QRect(control.x, control.y, control.width, control.height))
                << control.useName << " at " << size << " points";
        }
        const QRect log = window.ControlPosition("?CONVERSATION");
        // The log ends at 69 + 131 = 200 units, so the height asked for is 205 units, and the
        // window height also reads back in dialog units.
        window.SetWindowHeight(log.y() + log.height() + 5);
        EXPECT_EQ(window.WindowHeight(), 205) << size;
        // Without resizable, the minimum and maximum heights move together with the new height.
        EXPECT_EQ(window.Window()->minimumHeight(), window.Window()->maximumHeight()) << "the size stays fixed";
        window.SetWindowHeight(65);
        EXPECT_EQ(window.WindowHeight(), 65) << size;
    }
    // A default window has no control of that name, and the lookup answers an empty rectangle.
    EXPECT_EQ(RecordingWindow().ControlPosition("?NONE"), QRect());
}

TEST(WindowLayout, StatusZonesHaveTheirWidthsAndTheVariableOneTakesTheRest) {
    RecordingWindow window;
    window.Window()->show();
    // The window is shown and widened by 100 pixels, and qWait lets the layout settle, so the
    // variable zone has spare width to take.
    window.Window()->resize(window.DesignSize() + QSize(100, 0));
    QTest::qWait(10);
    const auto [avg, height] = ExpectedUnits(window.Window()->font());
    auto zones = window.Window()->findChildren<QLabel*>();
    std::vector<int> widths;
    for (QLabel* zone : zones) {
        // Only labels framed as panels count as status zones, so any other labels of the window
        // are left out.
        if (zone->frameShape() == QFrame::Panel) {
            widths.push_back(zone->width());
        }
    }
    ASSERT_EQ(widths.size(), 3u);
    // Zones 1 and 2 are fixed at 45 and 25 dialog units. Zone 0 must take nearly all of the rest,
    // within 20 pixels of slack.
    EXPECT_EQ(widths[1], 45 * avg / 4);
    EXPECT_EQ(widths[2], 25 * avg / 4);
    EXPECT_GT(widths[0], window.Window()->width() - widths[1] - widths[2] - 20);
    window.SetStatusText(1, "Sürüm: 1.0.0");
    EXPECT_EQ(window.StatusText(1), "Sürüm: 1.0.0");
    EXPECT_EQ(window.StatusText(4), "") << "a zone that does not exist reads empty";
}

TEST(WindowLayout, ColoursAreKeptAsBgrWithMinusOneForNone) {
    // Colours are kept with red in the low byte, so 0x6B7695 swaps its outer bytes to 0x95766B. A
    // grey with equal bytes is unchanged.
    EXPECT_EQ(BgrFromRgb(0x0000FF), 0xFF0000);
    EXPECT_EQ(BgrFromRgb(0x6B7695), 0x95766B);
    EXPECT_EQ(BgrFromRgb(0xDCDCDC), 0xDCDCDC);
    EXPECT_EQ(ColourFromBgr(0x95766B), QColor(0x6B, 0x76, 0x95));
    // kNoColour and an invalid QColor turn into each other in both directions.
    EXPECT_FALSE(ColourFromBgr(kNoColour).isValid());
    EXPECT_EQ(BgrFromColour(QColor()), kNoColour);

    WindowSpec spec = SmallWindow();
    // Only the first control, the OK button, gets the font and colour. The cancel button shows
    // that the colour does not spread to its neighbour.
    spec.controls[0].font.size = 12;
    spec.controls[0].font.colour = BgrFromRgb(0x0000FF);
    RecordingWindow window(spec);
    QWidget* ok = window.Control("?BUTTON:OK");
    EXPECT_EQ(ok->font().pointSize(), 12);
    EXPECT_EQ(ok->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    EXPECT_NE(window.Control("?BUTTON:VAZGEC")->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
}

// Compares each channel within a tolerance, because the painted gradient is rounded and can be a
// step or two away from the mixes computed here.
bool Near(QRgb a, const QColor& b, int tolerance = 3) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

TEST(GradientPanel, DiagonalGradientHasTheFillTopLeftTheEndBottomRightAndTheMixElsewhere) {
    GradientPanel panel;
    // At 201 by 121 pixels, the corners are (0,0) and (200,120) and the exact centre is (100,60).
    panel.resize(201, 121);
    panel.SetColours(0xF5F5F5, 0x95766B, kGradientDiagonal);
    const QImage image = panel.grab().toImage();
    const QColor fill(0xF5, 0xF5, 0xF5), end(0x6B, 0x76, 0x95);
    // 0x95766B is BGR, so the end is red 0x6B, green 0x76, blue 0x95. The mix is (245+107)/2 =
    // 176, (245+118)/2 = 181, (245+149)/2 = 197.
    const QColor mix((0xF5 + 0x6B) / 2, (0xF5 + 0x76) / 2, (0xF5 + 0x95) / 2);
    EXPECT_TRUE(Near(image.pixel(0, 0), fill));
    EXPECT_TRUE(Near(image.pixel(200, 120), end));
    EXPECT_TRUE(Near(image.pixel(200, 0), mix));
    EXPECT_TRUE(Near(image.pixel(0, 120), mix));
    EXPECT_TRUE(Near(image.pixel(100, 60), mix)) << "the centre lies on the anti-diagonal";
    // Halfway to the mix and halfway on to the end: the shade is even along lines parallel to the
    // anti-diagonal, not along the diagonal's own direction.
    const QColor quarter((0xF5 + mix.red()) / 2, (0xF5 + mix.green()) / 2, (0xF5 + mix.blue()) / 2);
    const QColor threeQuarters((mix.red() + 0x6B) / 2, (mix.green() + 0x76) / 2, (mix.blue() + 0x95) / 2);
    // These points satisfy x/200 + y/120 = 0.5, a quarter of the way along. The next three give
    // 1.5, three quarters of the way.
    for (QPoint at : {QPoint(100, 0), QPoint(50, 30), QPoint(0, 60)}) {
        EXPECT_TRUE(Near(image.pixel(at), quarter)) << at.x() << "," << at.y();
    }
    for (QPoint at : {QPoint(200, 60), QPoint(150, 90), QPoint(100, 120)}) {
        EXPECT_TRUE(Near(image.pixel(at), threeQuarters)) << at.x() << "," << at.y();
    }

    // With kGradientNone the panel is a flat fill, so the bottom-right area, which showed the end
    // colour before, now shows the fill.
    panel.SetColours(0xF5F5F5, 0x95766B, kGradientNone);
    const QImage plain = panel.grab().toImage();
    EXPECT_TRUE(Near(plain.pixel(199, 119), fill)) << "without a gradient the panel shows the fill colour";
}

TEST(WindowResizer, ListsGrowWithTheWindowAndButtonsKeepTheirSize) {
    RecordingWindow window;
    DefaultStrategyResizer resizer;
    resizer.Init(window);
    window.Window()->show();
    const QRect list = window.Control("?LIST")->geometry();
    const QRect button = window.Control("?BUTTON:OK")->geometry();
    window.Window()->resize(window.Window()->size() * 2);
    QTest::qWait(10);
    const QRect grownList = window.Control("?LIST")->geometry();
    const QRect movedButton = window.Control("?BUTTON:OK")->geometry();
    // Doubling the window must double the list's width and the button's x within 2 pixels of
    // rounding. The list's height is checked more loosely, only for growth by half, and the button
    // keeps its size.
    EXPECT_NEAR(grownList.width(), list.width() * 2, 2);
    EXPECT_GT(grownList.height(), list.height() * 3 / 2);
    EXPECT_EQ(movedButton.size(), button.size());
    EXPECT_NEAR(movedButton.x(), button.x() * 2, 2);
    window.Window()->resize(10, 10);
    // A 10 by 10 request is held at the design size, since the minimum size equals the design.
    EXPECT_EQ(window.Window()->size(), window.DesignSize()) << "never below the design size";
}

} // namespace
} // namespace ui_test
