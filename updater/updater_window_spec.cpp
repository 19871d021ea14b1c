/*
 * Builds the updater window's fixed, non-resizable layout and draws status text at once. The
 * status line, both progress bars and both buttons fit within the height of 66. The read-only log
 * field starts at 69, so it lies outside that height. ShowStatus sets the text and then repaints
 * it.
 */
#include "updater/updater_window_spec.h"

#include "platform/ui/window_controller.h"

namespace updater {

using platform::ui::ControlKind;
using platform::ui::ControlSpec;

platform::ui::WindowSpec UpdaterWindowSpec() {
    platform::ui::WindowSpec spec;
    spec.caption = "Orvak Update";
    spec.icon = "GLOBE";
    spec.font = platform::ui::FontSpec{"Microsoft Sans Serif", 10, 0, platform::ui::kNoColour};
    spec.width = 275;
    spec.height = 66;
    spec.resizable = false;
    // The "?CONVERSATION" top of 69 is past the window height of 66.
    spec.controls = {
        ControlSpec("?STATUS", ControlKind::Prompt, 10, 5, 258, 14),
        ControlSpec("?CLOSE", ControlKind::Button, 218, 47, 50, 15, "&Kapat"),
        ControlSpec("?QUEUEPROGRESS", ControlKind::Progress, 14, 23, 254, 9),
        ControlSpec("?FILEPROGRESS", ControlKind::Progress, 14, 35, 254, 9),
        ControlSpec("?CONVERSATION", ControlKind::Text, 15, 69, 253, 131).ReadOnly(),
        ControlSpec("?DETAILSBUTTON", ControlKind::Button, 14, 48, 63, 14, "Olay Kayıtları"),
    };
    return spec;
}

void ShowStatus(platform::ui::WindowController& window, std::string_view text) {
    window.SetText("?STATUS", text);
    // Control may yield null; repaint draws immediately rather than on the next event cycle.
    if (QWidget* status = window.Control("?STATUS")) {
        status->repaint();
    }
}

} // namespace updater
