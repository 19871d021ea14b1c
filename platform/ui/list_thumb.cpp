/*
 * Works a vertical scroll bar whose value is a place from 0 to kThumbRange, not a row. Every user
 * move goes out through onAction, while Show moves the thumb in silence and holds back a place
 * that comes during a drag until release.
 */
#include "platform/ui/list_thumb.h"

#include <QWheelEvent>

namespace platform::ui {

ListThumb::ListThumb(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    // A page step of a tenth of the range is 100 places.
    setRange(0, kThumbRange);
    setPageStep(kThumbRange / 10);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == SliderMove) {
            // Set before onAction runs, so the controller can read Dragged() while it handles the
            // move.
            dragged_ = sliderPosition();
        }
        if (action != SliderNoAction && onAction) {
            onAction(action);
        }
    });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (waiting_ >= 0) {
            Show(waiting_);
        }
    });
}

void ListThumb::Show(int place) {
    if (isSliderDown()) {
        waiting_ = place;
        return;
    }
    waiting_ = -1;
    const QSignalBlocker block(this);
    // The blocker keeps valueChanged from going out for a move the controller made itself.
    setValue(place);
}

// The wheel over the thumb scrolls the rows, as it does over the list.
void ListThumb::wheelEvent(QWheelEvent* event) {
    // One notch is 120 units: a delta of 240 sends two step-up actions, while a touchpad delta
    // under 120 gives 0 notches and no scroll.
    const int notches = event->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(notches) && onAction; ++i) {
        onAction(notches > 0 ? SliderSingleStepSub : SliderSingleStepAdd);
    }
    event->accept();
}

} // namespace platform::ui
