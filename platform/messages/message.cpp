/*
 * Builds Message values and reads their buttons. A caption is looked up by the enum's position in
 * the text layer's table, an empty button list stands for OK alone, and the default answer is
 * chosen by index with a clamp.
 */
#include "platform/messages/message.h"

#include "platform/text/locale.h"

#include <algorithm>

namespace platform::messages {

std::string Caption(Answer answer) {
    // The answers keep the order of the text layer's caption table.
    return platform::text::StandardButtonCaption(static_cast<std::size_t>(answer));
}

std::vector<Answer> ShownButtons(const Message& message) {
    // Callers never see a message without buttons: an empty list becomes OK alone.
    return message.buttons.empty() ? std::vector<Answer>{Answer::Ok} : message.buttons;
}

Answer DefaultAnswer(const Message& message) {
    const std::vector<Answer> buttons = ShownButtons(message);
    // An index past the end picks the last button, so defaultButton 5 on Yes/No gives No.
    return buttons[std::min(message.defaultButton, buttons.size() - 1)];
}

Message MessageOf(std::string_view text, std::string_view title, MessageIcon icon, MessageButtons buttons) {
    Message message{std::string(title), std::string(text), icon, {Answer::Ok}};
    switch (buttons) {
    case MessageButtons::YesNo:
        message.buttons = {Answer::Yes, Answer::No};
        break;
    case MessageButtons::YesNoCancel:
        message.buttons = {Answer::Yes, Answer::No, Answer::Cancel};
        // Index 2 is Cancel. Yes/No keeps index 0, which is Yes.
        message.defaultButton = 2;
        break;
    case MessageButtons::Ok:
        break;
    }
    return message;
}

} // namespace platform::messages
