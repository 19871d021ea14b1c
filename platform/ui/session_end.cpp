#include "platform/ui/session_end.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/ui/window_controller.h"

namespace platform::ui {
namespace {

// [0] written by the signal handler, [1] read in the event loop.
int signalPipe[2] = {-1, -1};
bool ending = false;

// Only async-signal-safe work here: one byte into the pipe. A full pipe already holds a wake-up.
void OnSessionSignal(int /*signal*/) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

void DrainPipe() {
    char bytes[64];
    while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
    }
}

// A popup menu or a message box runs a loop of its own inside a window's handler; the window's close can
// only be handled once they return.
void CloseWaitingDialogs() {
    // A popup that will not close must not hold the session's end in a loop.
    for (int i = 0; i < 16 && QApplication::activePopupWidget() != nullptr; ++i) {
        QApplication::activePopupWidget()->close();
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    }
}

} // namespace

void InstallSessionEndBridge() {
    if (signalPipe[0] != -1) {
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        return; // the signals then keep their default action: the program ends as before
    }
    for (int fd : signalPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        DrainPipe();
        EndSession();
    });
    struct sigaction action {};
    action.sa_handler = &OnSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

void EndSession() {
    ending = true;
    CloseWaitingDialogs();
    WindowController::CloseRunningWindows();
}

bool SessionEnding() {
    return ending;
}

} // namespace platform::ui
