// Starts the main window on the program folder given as the first argument and leaves at its first paint,
// writing the monotonic clock's reading at that paint (nanoseconds) and the number of firms it showed to the
// file given as the second argument. The benchmark that starts it takes the time from before the start to that reading.

#include "console/main/main_window.h"
#include "main_window_start.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/font_configuration.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

class FirstPaint : public QObject {
public:
    FirstPaint(MainWindow& window, std::string output) : window_(window), output_(std::move(output)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            // The firms shown at that paint tell the benchmark that the lists were filled before it.
            const auto* firms = window_.ControlAs<platform::ui::BrowseList>("?LIST");
            std::ofstream(output_) << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << " "
                                   << firms->Rows().size() << "\n";
            QTimer::singleShot(0, [this] { window_.PostClose(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& window_;
    std::string output_;
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    StartKeyAsTheConsoleDoes();
    // The font configuration loads while the application object starts, as in the console's own start.
    platform::ui::StartFontConfiguration();
    QApplication application(argc, argv);
    platform::ui::AwaitFontConfiguration();
    // The settings file belongs to the folder the console runs in.
    std::filesystem::current_path(argv[1]);
    StartConsoleForBenchmark();
    MainWindow window(std::string(argv[1]) + "/");
    FirstPaint filter(window, argv[2]);
    window.Window()->installEventFilter(&filter);
    window.Execute();
    return 0;
}
