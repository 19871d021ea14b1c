#include "platform/ui/gradient_panel.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/ui/colour.h"

namespace platform::ui {
namespace {

QColor Mix(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// Colour between a and b at t in [0, 1].
QRgb Lerp(const QColor& a, const QColor& b, double t) {
    auto channel = [t](int x, int y) { return qBound(0, int(x + (y - x) * t + 0.5), 255); };
    return qRgb(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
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
// s in [0, 1], mid to end for s in [1, 2]. The picture is kept until the size or the colours change.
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
    if (cache_.size() != size() || cacheKey_ != std::make_pair(fill_, end_)) {
        const QColor mid = Mix(fill, end);
        const double w = std::max(1, width() - 1);
        const double h = std::max(1, height() - 1);
        cache_ = QImage(size(), QImage::Format_RGB32);
        for (int y = 0; y < height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cache_.scanLine(y));
            for (int x = 0; x < width(); ++x) {
                const double s = x / w + y / h;
                line[x] = s <= 1.0 ? Lerp(fill, mid, s) : Lerp(mid, end, s - 1.0);
            }
        }
        cacheKey_ = {fill_, end_};
    }
    painter.drawImage(event->rect(), cache_, event->rect());
}

} // namespace platform::ui
