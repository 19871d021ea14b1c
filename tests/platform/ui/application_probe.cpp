// The program's application object in a process of its own: it prints what it installed, then reports a
// fatal file error, answers the message box it shows and lets the error manager end the process.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "platform/messages/message.h"
#include "platform/store/error_manager.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::ui::Application application(argc, argv);
    std::printf("icon=%d\n", QApplication::windowIcon().isNull() ? 0 : 1);
    std::printf("ok=%s\n", platform::messages::Caption(platform::messages::Answer::Ok).c_str());
    std::fflush(stdout);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &answer, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
                std::printf("title=%s\ntext=%s\nbutton=%s\n", box->windowTitle().toUtf8().constData(),
                            box->text().toUtf8().constData(), box->buttons().front()->text().toUtf8().constData());
                std::fflush(stdout);
                box->buttons().front()->click();
            }
        }
    });
    answer.start(10);
    platform::store::GlobalErrorManager().Fatal("Dosya Hatası", "Parametre.DAT açılamadı.");
    std::puts("still running"); // never reached: the error manager ends the program
    return 0;
}
