#pragma once

#include "platform/messages/message.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::messages {

// A message as its presenter showed it.
struct ShownMessage {
    std::string title;
    std::string text; // as shown: every "|" already a line break
    MessageIcon icon = MessageIcon::None;
    std::vector<std::string> buttons; // the captions shown, in the message's order
};

// The answers of the message boxes to come, for tests. While one lives, every box a presenter shows is
// recorded and answered the moment it opens: with the next answer of the list; with the box's default button
// when the entry is empty, names a button the box does not have, or the list has run out. One made while
// another lives takes over until it ends. Safe from any thread.
class NextAnswers {
public:
    explicit NextAnswers(std::vector<std::optional<Answer>> answers = {});
    ~NextAnswers();
    NextAnswers(const NextAnswers&) = delete;
    NextAnswers& operator=(const NextAnswers&) = delete;

    // The boxes shown so far, the first first.
    std::vector<ShownMessage> Shown() const;
    // The first box shown; an empty record when none was.
    ShownMessage First() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<State> before_; // the one this took over from
};

// For presenters: records the box as shown and answers it from the living NextAnswers, one of the message's
// buttons; nothing when none lives, and the user answers.
std::optional<Answer> AnswerFromHook(const Message& message, ShownMessage shown);

} // namespace platform::messages
