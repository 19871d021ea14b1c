#pragma once

#include "platform/messages/message.h"

namespace platform::ui {

// The dynamic property of the shown QMessageBox that names its icon (int of MessageIcon), so that a test can
// tell the program's tick icon from no icon.
inline constexpr const char* kMessageIconProperty = "tavloMessageIcon";

// The program's messages as modal message boxes: "|" starts a new line, the buttons carry the installed
// captions, the text is plain (never markup). The box belongs to the innermost window whose loop runs, else
// to the active window. Closing the box answers its last button. While a NextAnswers lives, the box is
// answered by it on the first event of its own modal loop.
platform::messages::Answer PresentMessage(const platform::messages::Message& message);

} // namespace platform::ui
