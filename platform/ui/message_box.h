#pragma once

#include <string_view>

#include "platform/messages/message.h"
#include "platform/messages/presenter.h"

namespace platform::ui {

using platform::messages::Answer;
using platform::messages::MessageButtons;
using platform::messages::MessageIcon;

// The dynamic property of the shown QMessageBox that names its icon (int of MessageIcon), so that a test can
// tell the program's tick icon from no icon.
inline constexpr const char* kMessageIconProperty = "tavloMessageIcon";

// The program's messages as modal message boxes: "|" starts a new line, the buttons carry the installed
// captions, the text is plain (never markup). The box belongs to the innermost window whose loop runs, else
// to the active window. Closing the box answers its last button. While a NextAnswers lives, the box is
// answered by it on the first event of its own modal loop.
Answer PresentMessage(const platform::messages::Message& message);

// The message door's call under its former name, for the windows not yet moved to platform::messages::Show.
inline Answer ShowMessage(std::string_view text, std::string_view title, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok) {
    return platform::messages::Show(text, title, icon, buttons);
}

} // namespace platform::ui
