#pragma once

#include <QApplication>
#include <memory>

namespace platform::ui {

// The program's Qt application: sets the program icon as every window's default icon, installs the Turkish
// texts (the message boxes' button captions among them), shows the error manager's messages as message boxes;
// after a fatal message the error manager ends the program. The signals that end the desktop session close
// the running windows (session_end.h).
class Application {
public:
    Application(int& argc, char** argv);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    QApplication& Qt() { return *app_; }
    // The Turkish character set: the windows of this platform take UTF-8 texts, so there is nothing to set.
    static void SetCharacterSet() {}
    // The error manager's presenter: message boxes; its terminator stays the error manager's own.
    static void InstallErrorPresenter();

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace platform::ui
