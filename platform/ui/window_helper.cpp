#include "platform/ui/window_helper.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "platform/os/paths.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/session_end.h"
#include "platform/ui/window_controller.h"

namespace platform::ui {
namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kAnswerWaitMs = 3000;
const QByteArray kRestoreRequest = "restore\n";
const QByteArray kRestoredAnswer = "restored\n";

QLocalServer* listener = nullptr; // lives as long as the application: later starts find this copy through it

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

void Serve(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        if (!socket->readAll().contains(kRestoreRequest.trimmed())) {
            return;
        }
        RestoreWindows();
        socket->write(kRestoredAnswer);
        socket->flush();
        socket->disconnectFromServer();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
}

void Listen(const QString& name) {
    listener = new QLocalServer(qApp);
    listener->setSocketOptions(QLocalServer::UserAccessOption); // no other user may reach this copy
    if (!listener->listen(name)) {
        // A copy that ended without closing its channel leaves the name behind.
        QLocalServer::removeServer(name);
        listener->listen(name);
    }
    QObject::connect(listener, &QLocalServer::newConnection, listener, [] {
        while (QLocalSocket* socket = listener->nextPendingConnection()) {
            Serve(socket);
        }
    });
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

std::string WindowHelper::ChannelName(std::string_view user, std::string_view programFile) {
    const std::string folded = ToQ(programFile).toCaseFolded().toStdString();
    return "tavlo-" + Sanitised(user) + "-" + Sanitised(folded);
}

bool WindowHelper::ActivateRunningInstance(std::string_view programName) {
    const QString file = programName.empty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                             : QFileInfo(ToQ(programName)).fileName();
    const QString name = ToQ(ChannelName(platform::os::UserName(), file.toStdString()));
    if (listener != nullptr && listener->serverName() == name) {
        return false; // this process is the copy that others find
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(kConnectWaitMs)) {
        socket.write(kRestoreRequest);
        socket.flush();
        // The other copy runs even when it is too busy to answer in time.
        socket.waitForReadyRead(kAnswerWaitMs);
        return true;
    }
    Listen(name);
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
