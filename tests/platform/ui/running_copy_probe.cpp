// One copy of a program under the running-copy check. A later copy answers 0 at once ("found"); the first copy
// says "listening", then waits until a later copy has restored its minimised window ("restored", exit 3).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/ui/window_helper.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("probe"));
    window.showMinimized();
    if (platform::ui::WindowHelper::ActivateRunningInstance()) {
        std::puts("found");
        return 0;
    }
    std::puts("listening");
    std::fflush(stdout);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!window.isMinimized()) {
            std::puts("restored");
            std::fflush(stdout);
            QApplication::exit(3);
        }
    });
    poll.start(20);
    QTimer::singleShot(30000, &app, [] { QApplication::exit(4); });
    return QApplication::exec();
}
