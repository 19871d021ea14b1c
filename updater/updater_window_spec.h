#pragma once

#include "platform/ui/layout.h"

#include <string_view>

namespace platform::ui {
class WindowController;
}

namespace updater {

// The updater window: status line, queue and file progress, the log field below the visible part, and the
// buttons that close the window and show the log field.
platform::ui::WindowSpec UpdaterWindowSpec();

// The status line's new text, drawn at once: the window may be busy until its next event.
void ShowStatus(platform::ui::WindowController& window, std::string_view text);

} // namespace updater
