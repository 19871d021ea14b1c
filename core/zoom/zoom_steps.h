#pragma once

#include <string_view>

class ControlZoomClass;

// The zoom steps of a window's control, kept in the window's section of the settings file in the current
// folder ("sz::Browse:1_Zoom").
// The stored level replayed on the attached control: a hand-edited value beyond 16 bits is bounded.
void RestoreZoomSteps(ControlZoomClass& zoom, std::string_view section, std::string_view key);
// Writes the steps and detaches the zoom. A zoom that was never attached (the window never opened) leaves
// the stored level alone: it has none of its own to store.
void StoreZoomSteps(ControlZoomClass& zoom, std::string_view section, std::string_view key);
