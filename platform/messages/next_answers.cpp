/*
 * Keeps one process-wide hook that points at the living NextAnswers state, and swaps it under one
 * mutex. Each new NextAnswers installs its own state and keeps the one it replaced. AnswerFromHook
 * records each box and picks its answer under the lock, then hands the test's step back so it runs
 * outside the lock.
 */
#include "platform/messages/next_answers.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform::messages {

struct NextAnswers::State {
    std::vector<std::optional<Answer>> answers;
    std::vector<ShownMessage> shown;
    std::function<void(const ShownMessage&)> onShown;
};

namespace {

// The living answers, guarded by one lock: boxes may open on any thread.
struct Hook {
    std::mutex lock;
    std::shared_ptr<NextAnswers::State> living;
};

Hook& TheHook() {
    // A function-local static is built on its first use, whatever order the static objects are
    // initialised in.
    static Hook hook;
    return hook;
}

} // namespace

NextAnswers::NextAnswers(std::vector<std::optional<Answer>> answers) : state_(std::make_shared<State>()) {
    state_->answers = std::move(answers);
    Hook& hook = TheHook();
    std::lock_guard guard(hook.lock);
    before_ = std::exchange(hook.living, state_);
}

NextAnswers::~NextAnswers() {
    Hook& hook = TheHook();
    std::lock_guard guard(hook.lock);
    // While a later NextAnswers is living, the hook stays with it. That one's before_ keeps this
    // state alive and restores it when the later one ends.
    if (hook.living == state_) {
        hook.living = before_;
    }
}

void NextAnswers::OnShown(std::function<void(const ShownMessage&)> step) {
    std::lock_guard guard(TheHook().lock);
    state_->onShown = std::move(step);
}

std::vector<ShownMessage> NextAnswers::Shown() const {
    std::lock_guard guard(TheHook().lock);
    return state_->shown;
}

ShownMessage NextAnswers::First() const {
    std::lock_guard guard(TheHook().lock);
    return state_->shown.empty() ? ShownMessage{} : state_->shown.front();
}

std::optional<HookedAnswer> AnswerFromHook(const Message& message, ShownMessage shown) {
    Hook& hook = TheHook();
    std::lock_guard guard(hook.lock);
    if (!hook.living) {
        return std::nullopt;
    }
    NextAnswers::State& state = *hook.living;
    // The box's position among the boxes recorded so far, which selects its entry in the answer
    // list.
    const std::size_t number = state.shown.size();
    // The answer starts as the default button and is replaced below only by a usable entry.
    HookedAnswer hooked{DefaultAnswer(message), {}};
    if (state.onShown) {
        // The step gets its own copy of the record: the list may grow (and move) while the step runs.
        hooked.beforeAnswer = [step = state.onShown, shown] { step(shown); };
    }
    state.shown.push_back(std::move(shown));
    const std::vector<Answer> buttons = ShownButtons(message);
    // An entry is used only if it exists, holds a value and names a button the box shows. Cancel
    // given for an OK-only box leaves the answer at OK.
    if (number < state.answers.size() && state.answers[number].has_value() &&
        std::find(buttons.begin(), buttons.end(), *state.answers[number]) != buttons.end()) {
        hooked.answer = *state.answers[number];
    }
    return hooked;
}

} // namespace platform::messages
