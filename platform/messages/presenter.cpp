/*
 * Holds the process-wide presenter behind a mutex, with a fallback presenter that writes to
 * standard error. Show copies the installed presenter under the lock and calls the copy after the
 * lock is released, so a presenter may show messages of its own. The fallback still goes through
 * AnswerFromHook, so tests get their answers without a window layer.
 */
#include "platform/messages/presenter.h"

#include "platform/messages/next_answers.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform::messages {

namespace {

// Without a window layer the message goes to standard error, its "|" line breaks as real ones, and no one
// can choose: it answers its default button.
Answer DefaultPresenter(const Message& message) {
    std::string text = message.text;
    std::replace(text.begin(), text.end(), '|', '\n');
    std::fprintf(stderr, "%s: %s\n", message.title.c_str(), text.c_str());
    std::fflush(stderr);
    ShownMessage shown{message.title, text, message.icon, {}};
    for (Answer button : ShownButtons(message)) {
        shown.buttons.push_back(Caption(button));
    }
    // Records the box with the living NextAnswers; when none lives, the default button answers.
    const auto hooked = AnswerFromHook(message, std::move(shown));
    if (!hooked) {
        return DefaultAnswer(message);
    }
    if (hooked->beforeAnswer) {
        // The test's step runs here, outside the hook's lock and before the caller gets the
        // answer.
        hooked->beforeAnswer();
    }
    return hooked->answer;
}

struct InstalledPresenter {
    std::mutex lock;
    Presenter presenter = DefaultPresenter;
};

InstalledPresenter& Installed() {
    static InstalledPresenter installed;
    return installed;
}

} // namespace

void InstallPresenter(Presenter presenter) {
    InstalledPresenter& installed = Installed();
    std::lock_guard guard(installed.lock);
    // An empty function would throw when called, so the fallback is put back in its place.
    installed.presenter = presenter ? std::move(presenter) : Presenter(DefaultPresenter);
}

Answer Show(const Message& message) {
    Presenter presenter;
    {
        InstalledPresenter& installed = Installed();
        std::lock_guard guard(installed.lock);
        // Copied under the lock, so a presenter installed while this one runs changes only later
        // calls.
        presenter = installed.presenter;
    }
    return presenter(message);
}

Answer Show(std::string_view text, std::string_view title, MessageIcon icon, MessageButtons buttons) {
    return Show(MessageOf(text, title, icon, buttons));
}

} // namespace platform::messages
