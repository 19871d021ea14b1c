/*
 * Draws the program's own icons with QPainter, each from one 32-unit design at 16, 32 and 48
 * pixels. Each icon is drawn once on first use and kept in a function-local static. IconByName
 * maps a layout's icon name to one of these icons or to a style icon.
 */
#include "platform/ui/icons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace platform::ui {
namespace {

constexpr int kSizes[] = {16, 32, 48};

// Each size gets a transparent pixmap scaled so the 32-unit drawing fills it, and QIcon chooses
// among the added pixmaps by the size it is asked for.
template <class Draw> QIcon DrawnIcon(Draw draw) {
    QIcon icon;
    for (int size : kSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // At 16 pixels the scale is 0.5, so the grid point (8, 17) lands at (4, 8.5).
        painter.scale(size / 32.0, size / 32.0); // every icon is drawn on a 32 by 32 grid
        draw(painter);
        // The painter is ended before the pixmap is added, while it no longer paints on it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Four coloured quarters in a ring: the maker's coloured emblem.
void DrawProgram(QPainter& p) {
    const QColor colours[] = {QColor(0xd8, 0x3a, 0x2e), QColor(0xf2, 0xa9, 0x1f), QColor(0x2e, 0x9b, 0x4a),
                              QColor(0x2a, 0x5d, 0xb0)};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        // Angles are in sixteenths of a degree: quarter i spans i * 90 to (i + 1) * 90 degrees.
        p.drawPie(QRectF(2, 2, 28, 28), i * 90 * 16, 90 * 16);
    }
    p.setBrush(Qt::white);
    // A white disc of radius 6 at the centre (16, 16) leaves the quarters as a ring.
    p.drawEllipse(QRectF(10, 10, 12, 12));
}

// A circular arrow.
void DrawRefresh(QPainter& p) {
    QPen pen(QColor(0x1f, 0x7a, 0x3a), 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The arc starts at 60 degrees and sweeps 280, leaving a gap from 340 to 60 degrees near the
    // head drawn next.
    p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(20, 2);
    head.lineTo(29, 9);
    head.lineTo(19, 13);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x7a, 0x3a));
    p.drawPath(head);
}

// A green tick in a round badge.
void DrawTick(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x9b, 0x4a));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    QPen pen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF tick[] = {QPointF(8, 17), QPointF(14, 23), QPointF(24, 10)};
    p.drawPolyline(tick, 3);
}

// A globe: the updater's icon.
void DrawGlobe(QPainter& p) {
    p.setPen(QPen(QColor(0x1d, 0x4e, 0x89), 2));
    p.setBrush(QColor(0x8e, 0xc5, 0xf0));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setBrush(Qt::NoBrush);
    // A narrower ellipse of the same height draws the meridian.
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
}

} // namespace

QIcon GlobeIcon() {
    // Built once on the first call, which must come after the application object exists, since
    // QPixmap needs it.
    static const QIcon icon = DrawnIcon(DrawGlobe);
    return icon;
}

QIcon ProgramIcon() {
    static const QIcon icon = DrawnIcon(DrawProgram);
    return icon;
}

QIcon RefreshIcon() {
    static const QIcon icon = DrawnIcon(DrawRefresh);
    return icon;
}

QIcon TickIcon() {
    static const QIcon icon = DrawnIcon(DrawTick);
    return icon;
}

// Names compare exactly and case-sensitively.
QIcon IconByName(std::string_view name) {
    if (name == "PROGRAM") {
        return ProgramIcon();
    }
    if (name == "REFRESH") {
        return RefreshIcon();
    }
    if (name == "TICK") {
        return TickIcon();
    }
    if (name == "GLOBE") {
        return GlobeIcon();
    }
    // The class library's accept and cancel pictures are the style's own.
    if (name == "WAOK.ICO") {
        return QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
    }
    if (name == "WACANCEL.ICO") {
        return QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton);
    }
    return {};
}

} // namespace platform::ui
