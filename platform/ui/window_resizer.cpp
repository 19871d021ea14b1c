/*
 * Lays a window's controls out again as the window changes size, scaling each control from where
 * it sat at the designed size. Setup fixes the window, its designed size and its size limits.
 * ApplyDefaultStrategies then records each control's current geometry as its design rectangle,
 * along with whether it grows, and Resize scales those rectangles to the client area. The record
 * must be taken while the controls still sit at their designed places, after Setup, which is the
 * order Init follows.
 */
#include "platform/ui/window_resizer.h"

#include <QWidget>
#include <cmath>

#include "platform/ui/window_controller.h"

namespace platform::ui {

void WindowResizer::Setup(WindowController& window, QSize minimum, QSize maximum) {
    window_ = &window;
    design_ = window.Units().Size(window.Spec().width, window.Spec().height);
    QWidget* top = window.Window();
    top->setMinimumSize(minimum.isEmpty() ? window.DesignSize() : minimum);
    if (!maximum.isEmpty()) {
        top->setMaximumSize(maximum);
    }
}

void WindowResizer::ApplyDefaultStrategies() {
    // A second call replaces the earlier record rather than adding to it; without a window the
    // list stays empty.
    placed_.clear();
    if (window_ == nullptr) {
        return;
    }
    for (const ControlSpec& spec : window_->Controls()) {
        QWidget* widget = window_->Control(spec.useName);
        if (widget == nullptr) {
            continue;
        }
        const bool area =
            spec.kind == ControlKind::Panel || spec.kind == ControlKind::List || spec.kind == ControlKind::Text;
        const bool line =
            spec.kind == ControlKind::Entry || spec.kind == ControlKind::Progress || spec.kind == ControlKind::Combo;
        placed_.push_back(Placed{widget, widget->geometry(), area || line, area});
    }
}

// Each control keeps its share of the window: a growing side takes the window's growth in proportion to the
// control's design extent, a fixed side only moves with the scaled position.
void WindowResizer::Resize() {
    if (window_ == nullptr || design_.isEmpty()) {
        return;
    }
    const QSize now = window_->ClientArea()->size();
    // Example: for a design of 400×300 and a client area of 600×300, fx is 1.5 and fy is 1, so a
    // list at x 100 and width 200 becomes x 150 and width 300, while a button at x 300 and width
    // 80 moves to x 450 and stays 80 wide.
    const double fx = double(now.width()) / design_.width();
    const double fy = double(now.height()) / design_.height();
    for (const Placed& placed : placed_) {
        const QRect& d = placed.design;
        const int x = int(std::lround(d.x() * fx));
        const int y = int(std::lround(d.y() * fy));
        const int w = placed.growWidth ? int(std::lround(d.width() * fx)) : d.width();
        const int h = placed.growHeight ? int(std::lround(d.height() * fy)) : d.height();
        placed.widget->setGeometry(x, y, w, h);
    }
}

void DefaultStrategyResizer::Init(WindowController& window) {
    Setup(window);
    ApplyDefaultStrategies();
    window.AttachResizer(this);
}

} // namespace platform::ui
