// The end of the session inside one process of its own (the flag it sets lasts as long as the process): the
// application object, a window that opened another one, and in that one a question box (argument "box")
// or a popup list (argument "popup") waiting for the user. SIGTERM must close the box or the popup as the
// user's Escape does and close both windows, the inner one first; a window whose loop starts after the
// signal closes as soon as it opened. Each step is printed.
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string_view>

#include "platform/messages/presenter.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup.h"
#include "platform/ui/window_controller.h"

namespace {

using namespace platform::ui;
using platform::messages::Answer;
using platform::messages::MessageButtons;
using platform::messages::MessageIcon;

WindowSpec SmallLayout(const char* caption) {
    WindowSpec spec;
    spec.caption = caption;
    spec.width = 120;
    spec.height = 60;
    spec.controls = {{"?BUTTON:OK", ControlKind::Button, 70, 40, 40, 14, "&Tamam"}};
    return spec;
}

class Window : public WindowController {
public:
    Window(const char* name, std::function<void()> onOpen)
        : WindowController(SmallLayout(name)), name_(name), onOpen_(onOpen) {}
    int OnWindowEvent(const Event& event) override {
        const int level = WindowController::OnWindowEvent(event);
        if (event.kind == EventKind::OpenWindow) {
            std::printf("%s opened\n", name_);
            if (onOpen_) {
                onOpen_();
            }
        } else if (event.kind == EventKind::CloseWindow) {
            std::printf("%s closes\n", name_);
        }
        std::fflush(stdout);
        return level;
    }

private:
    const char* name_;
    std::function<void()> onOpen_;
};

void SignalOnceItWaits() {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (QApplication::activePopupWidget() != nullptr) {
            poll->stop();
            std::raise(SIGTERM);
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) {
                poll->stop();
                std::raise(SIGTERM);
                return;
            }
        }
    });
    poll->start(10);
}

void WaitForTheUser(bool popup) {
    SignalOnceItWaits();
    if (popup) {
        std::printf("chosen=%d\n", ShowPopup({PopupItem("Güncelleme Kontrolü"), PopupItem("Devir")}));
        return;
    }
    const Answer answer =
        platform::messages::Show("Devam etmek ister misiniz?", "Soru", MessageIcon::Question, MessageButtons::YesNo);
    std::printf("answer=%s\n", answer == Answer::Yes ? "yes" : "no");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application application(argc, argv);
    // Should the bridge fail, the process must still end for the test to see it.
    QTimer::singleShot(20000, [] { std::_Exit(3); });
    const bool popup = argc > 1 && std::string_view(argv[1]) == "popup";
    Window owner("owner", [popup] {
        Window inner("inner", [popup] { WaitForTheUser(popup); });
        std::printf("inner response=%d\n", inner.Execute());
    });
    std::printf("owner response=%d\n", owner.Execute());
    Window later("later", {});
    std::printf("later response=%d\n", later.Execute());
    std::fflush(stdout);
    return 0;
}
