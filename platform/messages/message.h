#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::messages {

// The standard buttons of a message, in the order of their installed captions (platform/text).
enum class Answer { Ok, Yes, No, Abort, Retry, Ignore, Cancel, Help };

enum class MessageIcon { None, Question, Exclamation, Information, Tick };

// The button sets of the program's own messages: Yes/No has Yes as its default button, Yes/No/Cancel has
// Cancel.
enum class MessageButtons { Ok, YesNo, YesNoCancel };

struct Message {
    std::string title;
    std::string text; // "|" starts a new line; the presenter turns it into a line break
    MessageIcon icon = MessageIcon::None;
    std::vector<Answer> buttons;   // empty: OK alone
    std::size_t defaultButton = 0; // the index in buttons of the one Enter presses
};

// The installed caption of the button, an ampersand marking the access key ("&Evet").
std::string Caption(Answer answer);

// The buttons the message shows (OK alone for an empty list) and the one of them that is its default.
std::vector<Answer> ShownButtons(const Message& message);
Answer DefaultAnswer(const Message& message);

// The message of a button set, with the set's default button.
Message MessageOf(std::string_view text, std::string_view title, MessageIcon icon, MessageButtons buttons);

// Shows a message and answers the button the user chose. The window layer installs one that shows a message
// box; tests install one that records what it was shown.
using Presenter = std::function<Answer(const Message&)>;

} // namespace platform::messages
