#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <fstream>
#include <string>

// Appends "painted" to a file at the main window's first paint, that is once its loop runs: how a test
// outside the process knows that the console is up. Installed on the window or on the whole application.
class FirstPaintMark : public QObject {
public:
    explicit FirstPaintMark(std::string file) : file_(std::move(file)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!seen_ && event->type() == QEvent::Paint && widget != nullptr && widget->isWindow() &&
            widget->windowTitle().startsWith(QStringLiteral("Orvak Bilişim"))) {
            seen_ = true;
            std::ofstream(file_, std::ios::app) << "painted\n";
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::string file_;
    bool seen_ = false;
};
