#include "platform/ui/wait_cursor.h"

#include <QApplication>
#include <QWidget>

namespace platform::ui {

void SetWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SetDefaultCursor() {
    if (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
}

void ShowWaitCursor(bool busy) {
    if (busy) {
        SetWaitCursor();
        return;
    }
    SetDefaultCursor();
    // Busy work held the loop: let the windows repaint now.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->update();
    }
}

} // namespace platform::ui
