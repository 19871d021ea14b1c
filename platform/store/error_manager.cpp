#include "platform/store/error_manager.h"

#include "platform/messages/presenter.h"

#include <cstdio>
#include <cstdlib>

namespace platform::store {

namespace {

// The file layer's messages go where every other message goes unless a presenter of this manager's own is set.
Answer DefaultPresenter(const Message& message) {
    return platform::messages::Show(message);
}

// Leaves at once: stop steps would write settings and files on top of a failed open.
void DefaultTerminator(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

ErrorManager::ErrorManager() : presenter_(DefaultPresenter), terminator_(DefaultTerminator) {}

void ErrorManager::SetPresenter(Presenter presenter) {
    std::lock_guard guard(lock_);
    presenter_ = presenter ? std::move(presenter) : Presenter(DefaultPresenter);
}

void ErrorManager::SetTerminator(Terminator terminator) {
    std::lock_guard guard(lock_);
    terminator_ = terminator ? std::move(terminator) : Terminator(DefaultTerminator);
}

Answer ErrorManager::Show(const Message& message) {
    Presenter presenter;
    {
        std::lock_guard guard(lock_);
        presenter = presenter_;
    }
    // Called without the lock: a message box runs a nested event loop that may report errors itself.
    return presenter(message);
}

void ErrorManager::Notice(std::string_view title, std::string_view text) {
    Show({std::string(title), std::string(text), MessageIcon::Exclamation, {Answer::Ok}});
}

void ErrorManager::Fatal(std::string_view title, std::string_view text) {
    Show({std::string(title), std::string(text) + kEndApplicationSuffix, MessageIcon::Exclamation, {Answer::Ok}});
    Terminator terminator;
    {
        std::lock_guard guard(lock_);
        terminator = terminator_;
    }
    terminator(1);
}

void ErrorManager::PushProcedureName(std::string_view name) {
    std::lock_guard guard(lock_);
    if (!name.empty()) {
        procedures_.emplace_back(name);
    } else if (!procedures_.empty()) {
        procedures_.pop_back();
    }
}

std::string ErrorManager::ProcedureName() const {
    std::lock_guard guard(lock_);
    return procedures_.empty() ? std::string() : procedures_.back();
}

ErrorManager& GlobalErrorManager() {
    static ErrorManager manager;
    return manager;
}

std::string FillPlaceholders(std::string_view text,
                             const std::vector<std::pair<std::string_view, std::string_view>>& values) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        bool replaced = false;
        if (text[pos] == '%') {
            for (const auto& [name, value] : values) {
                if (text.substr(pos + 1, name.size()) == name) {
                    out += value;
                    pos += 1 + name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += text[pos++];
        }
    }
    return out;
}

} // namespace platform::store
