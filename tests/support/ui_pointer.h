#pragma once

// A mouse pointer at screen positions. The presses, moves and releases go to the top-level window under the
// position, as the platform hands over a real pointer's: the window finds the widget under it and keeps the
// pressed one for the moves that follow, so a widget laid over another takes the events, as it would for a
// user. The wheel goes to the widget under the position.

#include <QPoint>
#include <QRect>
#include <QStyle>

#include <string>
#include <vector>

class QScrollBar;
class QWidget;

namespace tavlo::test {

// The widget a pointer at this screen position is over (nullptr: none of this program's).
QWidget* WidgetUnderPointer(QPoint screen);

void PointerPress(QPoint screen);
void PointerMove(QPoint screen);
void PointerRelease(QPoint screen);
void PointerClick(QPoint screen);
// Turns of the wheel, away from the user (up) when positive.
void PointerWheel(QPoint screen, int notches);

// Where a part of a scroll bar (its handle, arrows or trough) lies, in screen positions.
QRect ScrollBarPartOnScreen(const QScrollBar& bar, QStyle::SubControl part);
// The parts of a shown bar (handle, arrows, trough) at whose centre the pointer is over another widget, each
// with the class of what it hits there: none when the bar is all the user can reach.
std::vector<std::string> ScrollBarPartsOutOfReach(const QScrollBar& bar);

} // namespace tavlo::test
