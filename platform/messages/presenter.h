#pragma once

#include "platform/messages/message.h"

#include <string_view>

namespace platform::messages {

// Installs the program's presenter, the one every layer's messages go through. An empty function puts the
// default back: the message on standard error, answered with its default button (or by the living
// NextAnswers, next_answers.h).
void InstallPresenter(Presenter presenter);

// Shows the message through the installed presenter. Safe from any thread; the presenter itself runs without
// the lock, as a message box runs a nested event loop that may show messages of its own.
Answer Show(const Message& message);

// The program's own messages: "|" in text starts a new line; the buttons carry the installed captions
// ("&Tamam", "&Evet", "&Hayır"). Answers the chosen button; closing the box answers the last button (No,
// Cancel) or OK.
Answer Show(std::string_view text, std::string_view title, MessageIcon icon,
            MessageButtons buttons = MessageButtons::Ok);

} // namespace platform::messages
