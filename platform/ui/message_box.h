#pragma once

#include <string_view>

#include "platform/messages/message.h"
#include "platform/text/locale.h"
// Before the alias below: GCC takes the control kind Button, declared after it, for a shadowing declaration.
#include "platform/ui/layout.h"

class QWidget;

namespace platform::ui {

using MessageIcon = platform::messages::MessageIcon;
using Button = platform::text::Button;

// Yes/No has Yes as its default button, Yes/No/Cancel has Cancel.
enum class MessageButtons { Ok, YesNo, YesNoCancel };

// The dynamic property of the shown QMessageBox that names its icon (int of MessageIcon), so that a test can
// tell the program's tick icon from no icon.
inline constexpr const char* kMessageIconProperty = "tavloMessageIcon";

// A modal message box: "|" in text starts a new line; the buttons carry the installed Turkish captions
// ("&Tamam", "&Evet", "&Hayır"). Answers the chosen button; closing the box answers the last button (No,
// Cancel) or Ok.
Button ShowMessage(std::string_view text, std::string_view title, MessageIcon icon,
                   MessageButtons buttons = MessageButtons::Ok, QWidget* owner = nullptr);

// The program's messages shown as message boxes (any button list: OK, or Yes and No).
Button PresentMessage(const platform::messages::Message& message);

} // namespace platform::ui
