#pragma once

#include <QObject>
#include <string>
#include <string_view>

namespace platform::ui {

class WindowController;

// The running-copy check and the reaction to the end of the session.
class WindowHelper : public QObject {
    Q_OBJECT
public:
    // True when another copy of the program file (name compared without regard to case) runs for the same user;
    // that copy has then restored and raised its windows. Otherwise this process becomes the copy that later
    // starts find. An empty name means this program's own file.
    static bool ActivateRunningInstance(std::string_view programName = {});
    // The channel name of the check, for a user and a program file name.
    static std::string ChannelName(std::string_view user, std::string_view programFile);

    // closeOnSessionEnd: the session manager's commit-data request ends the session (session_end.h), so the
    // window closes; the session's signals close every running window in any case.
    void Setup(WindowController& window, bool closeOnSessionEnd);

private:
    WindowController* window_ = nullptr;
};

} // namespace platform::ui
