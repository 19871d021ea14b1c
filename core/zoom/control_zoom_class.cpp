/*
 * Zooms one control's font from Ctrl + wheel and Ctrl with plus, minus or 0, through a Qt event
 * filter. Attach records the control, its starting font size and the widget that receives the
 * wheel. eventFilter turns matching events into Zoom calls, and Zoom changes the point size and
 * the step count TOTALSTEPS. ZoomSteps and Reset send synthetic wheel notches back through the
 * same filter, so every route keeps to the same size bounds and counting. UpdateInfo and
 * ShowPercent write the size as a percentage of the starting size into an optional info control.
 */
#include "core/zoom/control_zoom_class.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <cstdlib>

#include "platform/ui/window_controller.h"

namespace {

constexpr int kNotch = 120; // wheel units of one notch

} // namespace

ControlZoomClass::ControlZoomClass() = default;

ControlZoomClass::~ControlZoomClass() {
    Kill();
}

void ControlZoomClass::Init(platform::ui::WindowController& window, std::string_view control) {
    Attach(window, window.Control(control), window.ControlNumber(control));
}

// The window is stored even when the control is missing, so ShowPercent can still reach the info
// control.
void ControlZoomClass::Attach(platform::ui::WindowController& window, QWidget* widget, int32_t feq) {
    window_ = &window;
    FEQ = feq;
    if (FEQ == 0 || widget == nullptr) {
        return; // no such control: the object stays inert
    }
    widget_ = widget;
    // The 100 % base for UpdateInfo; a font with no point size (for example one sized in pixels)
    // gives -1 here.
    ORIGFONTSIZE = widget->font().pointSize();
    // A scrolling control takes the wheel on its viewport; keys arrive at the control itself.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    filtered_ = area != nullptr ? area->viewport() : widget;
    widget_->installEventFilter(this);
    // A plain control is both widget_ and filtered_; installing only once keeps each event from
    // being filtered twice.
    if (filtered_ != widget_) {
        filtered_->installEventFilter(this);
    }
}

void ControlZoomClass::Kill() {
    if (widget_ != nullptr) {
        widget_->removeEventFilter(this);
    }
    if (filtered_ != nullptr) {
        filtered_->removeEventFilter(this);
    }
    widget_ = nullptr;
    filtered_ = nullptr;
}

void ControlZoomClass::Reset() {
    // Sends -TOTALSTEPS notches; each one passes through Zoom, which moves TOTALSTEPS back toward
    // 0, so a step that was refused at a size bound is not undone either.
    ZoomSteps(int16_t(-TOTALSTEPS));
}

void ControlZoomClass::ZoomSteps(int16_t n) {
    if (filtered_ == nullptr) {
        return;
    }
    const QPoint delta(0, n > 0 ? kNotch : -kNotch);
    // filtered_ is a QPointer and becomes null if the widget is destroyed while a notch is
    // dispatched, which ends the loop. n = 0 sends nothing.
    for (int i = 0; i < std::abs(int(n)) && filtered_ != nullptr; ++i) {
        QWheelEvent notch(QPointF(1, 1), QPointF(1, 1), QPoint(), delta, Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent runs the filters installed on filtered_, so eventFilter handles each notch as
        // Zoom(±120) unless ISENABLED is 0.
        QCoreApplication::sendEvent(filtered_, &notch);
    }
}

int16_t ControlZoomClass::GetSteps() const {
    return TOTALSTEPS;
}

void ControlZoomClass::SetInfoControl(int32_t control) {
    INFOFEQ = control;
    UpdateInfo();
}

void ControlZoomClass::UpdateInfo() {
    const int size = widget_ == nullptr ? 0 : widget_->font().pointSize();
    // For example, a start of 10 points and a current 12 shows 120 %; a missing widget or a zero
    // base shows 0.
    ShowPercent(ORIGFONTSIZE == 0 ? 0.0 : 100.0 * size / ORIGFONTSIZE);
}

void ControlZoomClass::ShowPercent(double value) {
    // INFOFEQ is a 1-based index into the window's control list; 0, negative or past the end
    // writes nothing.
    if (INFOFEQ <= 0 || window_ == nullptr || INFOFEQ > int32_t(window_->Controls().size())) {
        return;
    }
    const std::string& name = window_->Controls()[std::size_t(INFOFEQ - 1)].useName;
    // Rounds half away from zero, so 116.67 shows as "117%".
    window_->SetText(name, std::to_string(std::lround(value)) + "%");
}

int ControlZoomClass::Zoom(int16_t amount) {
    if (widget_ == nullptr) {
        return 0;
    }
    QFont font = widget_->font();
    // For example, 240 gives 2 steps and -60 gives 0; a zero step still resets the font and
    // refreshes the info.
    const int steps = amount / kNotch; // truncated toward zero: less than a notch is no step
    // Summed in 64 bits so that a size near MAXFONTSIZE cannot overflow int before the bound
    // check.
    const int64_t size = int64_t(font.pointSize()) + steps;
    // A change that would leave the bounds is dropped whole, not clamped: at 7 points, -2 steps
    // would give 5, below 6, so the size and TOTALSTEPS stay as they are.
    if (size >= MINFONTSIZE && size <= MAXFONTSIZE) {
        font.setPointSize(int(size));
        widget_->setFont(font);
        TOTALSTEPS = int16_t(TOTALSTEPS + steps);
        UpdateInfo();
    }
    return 0;
}

bool ControlZoomClass::eventFilter(QObject* watched, QEvent* event) {
    // The filter may also be installed on a second object, so events of any other watched object
    // pass on.
    if (ISENABLED == 0 || (watched != widget_ && watched != filtered_)) {
        return false;
    }
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const auto amount = int16_t(wheel->angleDelta().y());
        // A wheel event without Ctrl, or with no vertical movement, goes on to the control and
        // scrolls as usual.
        if (amount != 0 && wheel->modifiers().testFlag(Qt::ControlModifier)) {
            Zoom(amount);
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys without Ctrl always reach the control.
    if (!key->modifiers().testFlag(Qt::ControlModifier)) {
        return false;
    }
    switch (key->key()) {
    case Qt::Key_0: // the main keyboard's and the keypad's 0 alike
        Reset();
        return true;
    case Qt::Key_Plus:  // keypad plus, or plus with Shift
    case Qt::Key_Equal: // the main keyboard's plus key without Shift
        Zoom(kNotch);
        return true;
    case Qt::Key_Minus:
        Zoom(-kNotch);
        return true;
    default:
        return false;
    }
}
