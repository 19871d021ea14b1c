/*
 * Saves and restores a zoom's step count in a settings file in the current folder, under the given
 * section and key. Restoring replays the steps through ZoomSteps; storing writes GetSteps and then
 * detaches the zoom.
 */
#include "core/zoom/zoom_steps.h"

#include "core/zoom/control_zoom_class.h"
#include "platform/os/paths.h"
#include "platform/settings/ini_file.h"
#include "platform/text/number.h"

#include <algorithm>
#include <string>

namespace {

// The settings file lies in the current folder, not necessarily in the program folder.
std::string SettingsFile() {
    return platform::os::ToNative(".\\tavlo.INI");
}

} // namespace

void RestoreZoomSteps(ControlZoomClass& zoom, std::string_view section, std::string_view key) {
    const std::string saved = platform::settings::ReadIniValue(section, key, "0", SettingsFile());
    // Bounds the value to the int16_t range before the cast, which would otherwise be undefined
    // for a larger value.
    const double steps = std::clamp(platform::text::NumberFromText(saved), -32768.0, 32767.0);
    // Replayed as notches, so the font size bounds apply and the control's TOTALSTEPS grows by the
    // steps actually taken.
    zoom.ZoomSteps(static_cast<int16_t>(steps));
}

void StoreZoomSteps(ControlZoomClass& zoom, std::string_view section, std::string_view key) {
    if (zoom.Widget() != nullptr) {
        platform::settings::WriteIniValue(section, key, std::to_string(zoom.GetSteps()), SettingsFile());
    }
    // Runs whether or not a value was written, after GetSteps has been read.
    zoom.Kill();
}
