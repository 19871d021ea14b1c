#pragma once

#include <QIcon>
#include <string_view>

namespace platform::ui {

// The program's icons, drawn by the layer itself.
QIcon ProgramIcon();
QIcon RefreshIcon();
QIcon TickIcon();
QIcon GlobeIcon();
// "PROGRAM", "REFRESH", "TICK", "GLOBE" (as a layout names them); a null icon for any other name.
QIcon IconByName(std::string_view name);

} // namespace platform::ui
