#include "platform/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::ui {

bool WindowPlacement::KeepOnScreen(QWidget& window) {
    QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return false;
    }
    const QRect area = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    if (area.contains(frame)) {
        return false;
    }
    // A window larger than the monitor keeps its top-left corner visible, where its caption is.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1));
    if (x == frame.left() && y == frame.top()) {
        return false;
    }
    window.move(x, y);
    return true;
}

void LoadWindowPlacement(QWidget& window, platform::settings::IniManager& ini, std::string_view section,
                         bool resizable) {
    platform::settings::WindowPlacementData data;
    const QRect now = window.geometry();
    data.x = now.x();
    data.y = now.y();
    data.width = now.width();
    data.height = now.height();
    ini.LoadWindowPlacement(section, data, resizable);
    if (!data.stored) {
        return;
    }
    if (resizable) {
        window.resize(std::max(data.width, window.minimumWidth()), std::max(data.height, window.minimumHeight()));
    }
    window.move(data.x, data.y);
    if (data.maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

void StoreWindowPlacement(const QWidget& window, platform::settings::IniManager& ini, std::string_view section,
                          bool resizable) {
    platform::settings::WindowPlacementData data;
    data.stored = true;
    data.maximized = window.isMaximized();
    data.minimized = window.isMinimized();
    // The size and place the window returns to from a maximised state.
    const QRect normal = data.maximized || data.minimized ? window.normalGeometry() : window.geometry();
    data.x = window.isVisible() && !data.maximized ? window.pos().x() : normal.x();
    data.y = window.isVisible() && !data.maximized ? window.pos().y() : normal.y();
    data.width = normal.width();
    data.height = normal.height();
    ini.StoreWindowPlacement(section, data, resizable);
}

} // namespace platform::ui
