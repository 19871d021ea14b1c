/*
 * Sends synthetic left-button events through QTest to the top-level QWindow under a screen
 * position, mapped into that window's coordinates, so that Qt's own dispatch picks the widget that
 * receives them. A file-wide grabbed window is set by a press and cleared by a release. It routes
 * moves and the release to the pressed window even after the pointer leaves it, so a press must be
 * paired with a release. Wheel events go straight to the widget, and the scroll-bar helpers find
 * where a bar's parts lie on screen and which of them another widget covers.
 */
#include "support/ui_pointer.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace tavlo::test {
namespace {

// The top-level window under the position and the position inside it; the one a press went to keeps the
// pointer until the release, as the platform's implicit grab does.
QWindow* grabbed = nullptr;

QWindow* WindowAt(QPoint screen) {
    if (grabbed != nullptr) {
        return grabbed;
    }
    QWidget* widget = QApplication::widgetAt(screen);
    QWindow* window = widget != nullptr ? widget->window()->windowHandle() : nullptr;
    // This is only an expectation, so the test goes on; the callers skip sending the event when
    // the result is null.
    EXPECT_NE(window, nullptr) << "no window under the pointer at " << screen.x() << "," << screen.y();
    return window;
}

} // namespace

QWidget* WidgetUnderPointer(QPoint screen) {
    return QApplication::widgetAt(screen);
}

void PointerPress(QPoint screen) {
    if (QWindow* window = WindowAt(screen)) {
        QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(screen));
        grabbed = window;
    }
}

void PointerMove(QPoint screen) {
    if (QWindow* window = WindowAt(screen)) {
        QTest::mouseMove(window, window->mapFromGlobal(screen));
    }
}

void PointerRelease(QPoint screen) {
    if (QWindow* window = WindowAt(screen)) {
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(screen));
    }
    // The grab is cleared even when no window was found, so a failed release does not leave it
    // set.
    grabbed = nullptr;
}

void PointerClick(QPoint screen) {
    PointerPress(screen);
    PointerRelease(screen);
}

void PointerWheel(QPoint screen, int notches) {
    QWidget* widget = QApplication::widgetAt(screen);
    ASSERT_NE(widget, nullptr) << "no widget under the wheel";
    // One notch is an angle delta of 120 (eighths of a degree), so 3 notches give (0, 360), and
    // positive values scroll up.
    QWheelEvent wheel(QPointF(widget->mapFromGlobal(screen)), QPointF(screen), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

QRect ScrollBarPartOnScreen(const QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    // The option is filled from the bar's current range, position and steps, so the style computes
    // the same rectangles it paints the bar with.
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    const QRect local = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
    return QRect(bar.mapToGlobal(local.topLeft()), local.size());
}

std::vector<std::string> ScrollBarPartsOutOfReach(const QScrollBar& bar) {
    struct Part {
        QStyle::SubControl control;
        const char* name;
    };
    const Part parts[] = {{QStyle::SC_ScrollBarSlider, "handle"},
                          {QStyle::SC_ScrollBarSubLine, "arrow up"},
                          {QStyle::SC_ScrollBarAddLine, "arrow down"},
                          {QStyle::SC_ScrollBarSubPage, "trough above"},
                          {QStyle::SC_ScrollBarAddPage, "trough below"}};
    std::vector<std::string> outOfReach;
    if (!bar.isVisible()) {
        return {"the whole bar: not shown"};
    }
    for (const Part& part : parts) {
        const QRect place = ScrollBarPartOnScreen(bar, part.control);
        if (place.isEmpty()) {
            continue; // a trough with the handle against its end
        }
        // The check uses each part's centre: if another widget lies there, or none does, a user's
        // click at that point misses the bar.
        const QWidget* hit = QApplication::widgetAt(place.center());
        if (hit != &bar) {
            outOfReach.push_back(
                std::string(part.name) + ": " +
                (hit != nullptr ? std::string("another ") + hit->metaObject()->className() : "nothing"));
        }
    }
    return outOfReach;
}

} // namespace tavlo::test
