#pragma once

#include "platform/text/locale.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::messages {

using Button = platform::text::Button;

enum class MessageIcon { None, Question, Exclamation, Information, Tick };

struct Message {
    std::string title;
    std::string text; // "|" starts a new line; the presenter turns it into a line break
    MessageIcon icon = MessageIcon::None;
    std::vector<Button> buttons;
};

// Shows a message and answers the button the user chose. The window layer installs one that shows a message
// box; tests install one that records what it was shown.
using Presenter = std::function<Button(const Message&)>;

} // namespace platform::messages
