/*
 * Converts dialog units to pixels through X and Y, and measures a font's average character width
 * and height to make the DialogUnits.
 */
#include "platform/ui/dialog_units.h"

#include <QFontMetrics>

namespace platform::ui {

QRect DialogUnits::Rect(int x, int y, int width, int tall) const {
    return QRect(X(x), Y(y), X(width), Y(tall));
}

QSize DialogUnits::Size(int width, int tall) const {
    return QSize(X(width), Y(tall));
}

DialogUnits DialogUnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Rounded as the platform's dialogs round it: (width / 26 + 1) / 2 over the 52 letters.
    const int total = metrics.horizontalAdvance(letters);
    DialogUnits units;
    // A total advance of 1040 pixels gives (40 + 1) / 2 = 20 pixels.
    units.averageWidth = (total / 26 + 1) / 2;
    units.height = metrics.height();
    return units;
}

} // namespace platform::ui
