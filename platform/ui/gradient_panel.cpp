#include "platform/ui/gradient_panel.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include "platform/ui/colour.h"

namespace platform::ui {
namespace {

QColor Mix(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

GradientPanel::GradientPanel(QWidget* parent) : QWidget(parent) {}

void GradientPanel::SetColours(int32_t fill, int32_t gradientEnd, int gradientType) {
    fill_ = fill;
    end_ = gradientEnd;
    type_ = gradientType;
    update();
}

// The two triangles top-left/top-right/bottom-left and top-right/bottom-right/bottom-left are each shaded
// between their corner colours. Within a triangle that shading depends only on s = x/w + y/h: fill to mid for
// s in [0, 1], mid to end for s in [1, 2]. Lines of equal s run parallel to the anti-diagonal, so this is
// a linear gradient from the top-left corner along (h, w) to the line through the bottom-right corner.
void GradientPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor fill = ColourFromBgr(fill_);
    const QColor end = ColourFromBgr(end_);
    if (type_ != kGradientDiagonal || !fill.isValid() || !end.isValid()) {
        if (fill.isValid()) {
            painter.fillRect(event->rect(), fill);
        }
        return;
    }
    const double w = std::max(1, width() - 1);
    const double h = std::max(1, height() - 1);
    // The foot of the perpendicular from the top-left corner to the line x/w + y/h = 2.
    const double k = 2.0 * w * h / (w * w + h * h);
    QLinearGradient gradient(QPointF(0.5, 0.5), QPointF(0.5 + k * h, 0.5 + k * w));
    gradient.setColorAt(0.0, fill);
    gradient.setColorAt(0.5, Mix(fill, end));
    gradient.setColorAt(1.0, end);
    painter.fillRect(event->rect(), gradient);
}

} // namespace platform::ui
