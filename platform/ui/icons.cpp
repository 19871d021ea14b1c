#include "platform/ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform::ui {
namespace {

constexpr int kSizes[] = {16, 32, 48};

template <class Draw> QIcon DrawnIcon(Draw draw) {
    QIcon icon;
    for (int size : kSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 32.0, size / 32.0); // every icon is drawn on a 32 by 32 grid
        draw(painter);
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
        p.drawPie(QRectF(2, 2, 28, 28), i * 90 * 16, 90 * 16);
    }
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10, 10, 12, 12));
}

// A circular arrow.
void DrawRefresh(QPainter& p) {
    QPen pen(QColor(0x1f, 0x7a, 0x3a), 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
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

} // namespace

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
    return {};
}

} // namespace platform::ui
