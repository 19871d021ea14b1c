/*
 * Builds a key code from a Qt key and only its Ctrl, Shift and Alt modifiers; keypad and Meta
 * flags are dropped.
 */
#include "platform/ui/keys.h"

namespace platform::ui {

int KeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    return KeyCode(qtKey, int(modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)));
}

} // namespace platform::ui
