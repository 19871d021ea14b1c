#include "platform/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform::ui {
namespace {

// Places the window's frame, not its inner area, at point: the stored place is the frame's. A shown window
// may not have its frame yet (the window manager adds it a moment later), so moving the widget would put
// its inner area there and the window would open higher and further left by its frame on every start; the
// native window, told that the point is its frame's, leaves the reckoning to the window manager. Platforms
// without a window manager have no frame to wait for.
void MoveFrameTo(QWidget& window, QPoint point) {
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && window.isVisible() && handle->frameMargins().isNull() &&
        QGuiApplication::platformName() == QLatin1String("xcb")) {
        handle->setFramePosition(point);
        return;
    }
    // Before it is shown, or once its frame is known, a top-level widget takes a move for its frame's position.
    window.move(point);
}

} // namespace

bool WindowPlacement::KeepOnScreen(QWidget& window) {
    QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return false;
    }
    const QRect area = screen->availableGeometry();
    // A frame just placed is known to the native window before the widget hears of it.
    const QWindow* handle = window.windowHandle();
    const bool placedByFrame = handle != nullptr && window.isVisible() && handle->frameMargins().isNull() &&
                               QGuiApplication::platformName() == QLatin1String("xcb");
    const QRect frame = placedByFrame ? handle->frameGeometry() : window.frameGeometry();
    if (area.contains(frame)) {
        return false;
    }
    // A window larger than the monitor keeps its top-left corner visible, where its caption is.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1));
    if (x == frame.left() && y == frame.top()) {
        return false;
    }
    MoveFrameTo(window, QPoint(x, y));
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
    MoveFrameTo(window, QPoint(data.x, data.y));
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
