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
    // True when another copy of the program file (name compared without regard to case) runs for the same user
    // in the same log-on session; that copy has then restored and raised its windows. Otherwise this process
    // becomes the copy that later starts find. An empty name means this program's own file.
    static bool ActivateRunningInstance(std::string_view programName = {});
    // The channel name of the check, for a user, a log-on session and a program file name.
    static std::string ChannelName(std::string_view user, std::string_view session, std::string_view programFile);
    // The log-on session of this process: the session's id where the system sets one (XDG_SESSION_ID), else
    // the display it shows its windows on; empty when there is neither.
    static std::string SessionName();
    // Where the channel lies: the user's private runtime folder (XDG_RUNTIME_DIR) when it is set and is a
    // folder of this user that no one else may enter, else the temporary folder.
    static std::string ChannelFolder();

    // closeOnSessionEnd: the session manager's commit-data request ends the session (session_end.h), so the
    // window closes; the session's signals close every running window in any case.
    void Setup(WindowController& window, bool closeOnSessionEnd);

private:
    WindowController* window_ = nullptr;
};

} // namespace platform::ui
