// The peer of the console's start: a bare Qt window with a list of as many rows as the console's firm list
// shows, nothing else. Leaves at its first paint, writing the monotonic clock's reading at that paint
// (nanoseconds) and the rows it showed to the file given as the second argument, as the console's
// first-paint program does (the first argument, the program folder, is not used).

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <fstream>
#include <string>

namespace {

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget& window, const QListWidget& list, std::string output)
        : window_(window), list_(list), output_(std::move(output)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::ofstream(output_) << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << " "
                                   << list_.count() << "\n";
            QTimer::singleShot(0, &window_, [this] { window_.close(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    const QListWidget& list_;
    std::string output_;
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    QApplication application(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QListWidget(&window);
    for (const char* firm : {"ABC Ltd", "Örnek Ticaret", "Yıldız Gıda"}) {
        list->addItem(QString::fromUtf8(firm));
    }
    layout->addWidget(list);
    window.resize(560, 650);
    FirstPaint filter(window, *list, argv[2]);
    window.installEventFilter(&filter);
    window.show();
    return application.exec();
}
