#include "platform/messages/presenter.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform::messages {

namespace {

// Without a window layer the message goes to standard error, its "|" line breaks as real ones.
Button DefaultPresenter(const Message& message) {
    std::string text = message.text;
    std::replace(text.begin(), text.end(), '|', '\n');
    std::fprintf(stderr, "%s: %s\n", message.title.c_str(), text.c_str());
    std::fflush(stderr);
    return message.buttons.empty() ? Button::Ok : message.buttons.front();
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
    installed.presenter = presenter ? std::move(presenter) : Presenter(DefaultPresenter);
}

Button Show(const Message& message) {
    Presenter presenter;
    {
        InstalledPresenter& installed = Installed();
        std::lock_guard guard(installed.lock);
        presenter = installed.presenter;
    }
    return presenter(message);
}

} // namespace platform::messages
