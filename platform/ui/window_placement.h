#pragma once

#include <string_view>

#include "platform/settings/ini_manager.h"

class QWidget;

namespace platform::ui {

// Keeping a window on a visible monitor.
struct WindowPlacement {
    // Moves the window back inside the available area of the screen nearest to it when any part lies outside;
    // answers true when it moved it.
    static bool KeepOnScreen(QWidget& window);
};

// The window's position and size (pixels) kept in a section of the settings file.
void LoadWindowPlacement(QWidget& window, platform::settings::IniManager& ini, std::string_view section,
                         bool resizable);
void StoreWindowPlacement(const QWidget& window, platform::settings::IniManager& ini, std::string_view section,
                          bool resizable);

} // namespace platform::ui
