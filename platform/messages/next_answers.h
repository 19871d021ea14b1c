#pragma once

#include "platform/messages/message.h"

#include <functional>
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

    // Runs step with each box once it is open and recorded, before its answer is pressed: whatever the step
    // does (another station run to its end) has surely happened before the code under test hears the answer.
    // The step runs on the box's thread, inside its modal loop where there is one, and outside the hook's
    // lock, so it may show messages of its own.
    void OnShown(std::function<void(const ShownMessage&)> step);

    // The boxes shown so far, the first first.
    std::vector<ShownMessage> Shown() const;
    // The first box shown; an empty record when none was.
    ShownMessage First() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<State> before_; // the one this took over from
};

// The living NextAnswers' answer to a box: one of the message's buttons, and the test's step to run with the
// open box before that button is pressed (empty when there is none).
struct HookedAnswer {
    Answer answer = Answer::Ok;
    std::function<void()> beforeAnswer;
};

// For presenters: records the box as shown and answers it from the living NextAnswers; nothing when none
// lives, and the user answers.
std::optional<HookedAnswer> AnswerFromHook(const Message& message, ShownMessage shown);

} // namespace platform::messages
