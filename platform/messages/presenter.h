#pragma once

#include "platform/messages/message.h"

namespace platform::messages {

// Installs the program's presenter, the one every layer's messages go through. An empty function puts the
// default back: the message on standard error, answered with its first button.
void InstallPresenter(Presenter presenter);

// Shows the message through the installed presenter. Safe from any thread; the presenter itself runs without
// the lock, as a message box runs a nested event loop that may show messages of its own.
Button Show(const Message& message);

} // namespace platform::messages
