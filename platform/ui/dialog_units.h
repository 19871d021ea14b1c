#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace platform::ui {

// Dialog units of a window font: 4 horizontal units are one average character width, 8 vertical units one
// character height, as the layouts of the system's windows are drawn in them.
struct DialogUnits {
    int averageWidth = 0; // pixels of the font's average character
    int height = 0;       // pixels of the font's character height

    int X(int units) const { return units * averageWidth / 4; }
    int Y(int units) const { return units * height / 8; }
    QRect Rect(int x, int y, int width, int tall) const;
    QSize Size(int width, int tall) const;
};

// The average width is measured over the 52 Latin letters, as the platform's dialogs do it.
DialogUnits DialogUnitsOf(const QFont& font);

} // namespace platform::ui
