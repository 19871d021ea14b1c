#pragma once

#include "platform/messages/message.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::store {

using platform::messages::Answer;
using platform::messages::Message;
using platform::messages::MessageIcon;
using platform::messages::Presenter;

// Ends the program after a fatal error. The default leaves at once with status 1, so no stop step runs and
// nothing half-done is written; tests install one that records the call and returns.
using Terminator = std::function<void(int status)>;

inline constexpr const char* kEndApplicationSuffix = "  Press OK to end this application";

// Reports the file layer's errors. One object serves every thread; its own lock guards the presenter, the
// terminator and the procedure names.
class ErrorManager {
public:
    ErrorManager();

    // An empty function puts the default back: the program's presenter (platform/messages) for the presenter,
    // an immediate exit for the terminator.
    void SetPresenter(Presenter presenter);
    void SetTerminator(Terminator terminator);

    Answer Show(const Message& message);

    // A notice with an exclamation icon and an OK button; the caller goes on after it.
    void Notice(std::string_view title, std::string_view text);

    // The text with the end-of-application suffix, an OK button, then the terminator with status 1. Returns
    // only when an installed terminator returns (tests); callers then answer a failure.
    void Fatal(std::string_view title, std::string_view text);

    // The name of the window procedure in progress; an empty name pops it.
    void PushProcedureName(std::string_view name);
    std::string ProcedureName() const;

private:
    mutable std::mutex lock_;
    Presenter presenter_;
    Terminator terminator_;
    std::vector<std::string> procedures_;
};

// The program's one error manager.
ErrorManager& GlobalErrorManager();

// Replaces every "%Name" of the list in text; used for the %File and %ErrorText of the messages.
std::string FillPlaceholders(std::string_view text,
                             const std::vector<std::pair<std::string_view, std::string_view>>& values);

} // namespace platform::store
