#pragma once

#include <array>

// Names the main window's files share: its section of the settings file, its lists and their zoom keys.
namespace main_window_names {

inline constexpr const char* kSection = "Main";
inline constexpr std::array<const char*, 3> kLists = {"?LIST", "?LIST:2", "?LIST:3"};
inline constexpr std::array<const char*, 3> kZoomKeys = {"sz::List_Zoom", "sz::List:2_Zoom", "sz::List:3_Zoom"};

} // namespace main_window_names
