#pragma once

#include <QColor>
#include <cstdint>

namespace platform::ui {

// Colours are stored as one number 0xBBGGRR; -1 means the control has no colour of its own.
inline constexpr int32_t kNoColour = -1;

inline constexpr int32_t BgrFromRgb(uint32_t rgb) {
    return int32_t(((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff));
}

// An invalid QColor for kNoColour.
QColor ColourFromBgr(int32_t bgr);
int32_t BgrFromColour(const QColor& colour);

} // namespace platform::ui
