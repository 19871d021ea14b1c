#include "platform/ui/window_helper.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

#include "platform/os/paths.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/running_copy_channel.h"
#include "platform/ui/session_end.h"
#include "platform/ui/window_controller.h"

namespace platform::ui {
namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kAnswerWaitMs = 3000;

// Lives as long as the application: later starts find this copy through it.
QPointer<ChannelListener> listener;

void RestoreWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() && !window->isMinimized()) {
            continue;
        }
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

std::string Sanitised(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        out += std::isalnum(u) != 0 || c == '.' || c == '-' || c == '_' ? c : '_';
    }
    return out;
}

} // namespace

std::string WindowHelper::ChannelName(std::string_view user, std::string_view session, std::string_view programFile) {
    const std::string folded = ToQ(programFile).toCaseFolded().toStdString();
    std::string name = "tavlo-" + Sanitised(user) + "-";
    if (!session.empty()) {
        name += Sanitised(session) + "-";
    }
    return name + Sanitised(folded);
}

std::string WindowHelper::SessionName() {
    for (const char* variable : {"XDG_SESSION_ID", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::string WindowHelper::ChannelFolder() {
    // Another user can plant nothing in a private folder: no file that takes the channel's name there.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat folder {};
    if (runtime != nullptr && runtime[0] == '/' && ::lstat(runtime, &folder) == 0 && S_ISDIR(folder.st_mode) &&
        folder.st_uid == ::geteuid() && (folder.st_mode & 077) == 0) {
        return runtime;
    }
    return QFile::encodeName(QDir::tempPath()).toStdString();
}

bool WindowHelper::ActivateRunningInstance(std::string_view programName) {
    const QString file = programName.empty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                             : QFileInfo(ToQ(programName)).fileName();
    const std::string path =
        ChannelFolder() + "/" + ChannelName(platform::os::UserName(), SessionName(), file.toStdString());
    if (listener != nullptr && listener->Path() == path) {
        return false; // this process is the copy that others find
    }
    // A copy that starts at the same moment may take the name between the knock and the listen: then it is
    // the one to find.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (KnockAtChannel(path, kConnectWaitMs, kAnswerWaitMs)) {
        case Knock::CopyRuns:
            return true;
        case Knock::Occupied:
            return false; // this copy runs, though later starts cannot find it
        case Knock::NoCopy:
            break;
        }
        bool nameTaken = false;
        if (std::unique_ptr<ChannelListener> made = ChannelListener::Listen(path, RestoreWindows, nameTaken)) {
            made->setParent(qApp);
            listener = made.release();
            return false;
        }
        if (!nameTaken) {
            return false;
        }
    }
    return false;
}

void WindowHelper::Setup(WindowController& window, bool closeOnSessionEnd) {
    window_ = &window;
    if (!closeOnSessionEnd) {
        return;
    }
    // Where a session manager asks first, it ends the session the way the session's signals do.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [] { EndSession(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { window_->PostClose(); });
}

} // namespace platform::ui
