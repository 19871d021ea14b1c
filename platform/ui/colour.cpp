/*
 * Converts 0xBBGGRR numbers to QColor and back; negative numbers become an invalid QColor.
 */
#include "platform/ui/colour.h"

namespace platform::ui {

QColor ColourFromBgr(int32_t bgr) {
    if (bgr < 0) {
        return {};
    }
    // The low byte is red: 0x0000FF gives pure red.
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

int32_t BgrFromColour(const QColor& colour) {
    if (!colour.isValid()) {
        return kNoColour;
    }
    return int32_t((colour.blue() << 16) | (colour.green() << 8) | colour.red());
}

} // namespace platform::ui
