#pragma once

#include <Qt>

namespace platform::ui {

// A key code is one int: the Qt key in the low bits and the Ctrl/Shift/Alt modifiers above it, so that a
// window can alert "Ctrl+Alt+P" or "Ctrl + left double-click" as one value. Mouse clicks are codes of their
// own outside the range of Qt's keys.
inline constexpr int kCtrl = int(Qt::ControlModifier);
inline constexpr int kShift = int(Qt::ShiftModifier);
inline constexpr int kAlt = int(Qt::AltModifier);
inline constexpr int kModifierMask = kCtrl | kShift | kAlt;

inline constexpr int MouseLeft2 = 0x01ffff01; // left double-click
inline constexpr int MouseRight = 0x01ffff02; // right click (a list's popup)

inline constexpr int KeyCode(int qtKey, int modifiers = 0) {
    return qtKey | (modifiers & kModifierMask);
}

inline constexpr int CtrlAltP = KeyCode(Qt::Key_P, kCtrl | kAlt);
inline constexpr int CtrlAltD = KeyCode(Qt::Key_D, kCtrl | kAlt);
inline constexpr int CtrlMouseLeft2 = KeyCode(MouseLeft2, kCtrl);

// The code of a key press or a mouse event as the window layer sees it (keypad flag dropped).
int KeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace platform::ui
