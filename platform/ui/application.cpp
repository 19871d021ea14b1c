#include "platform/ui/application.h"

#include "platform/messages/presenter.h"
#include "platform/text/locale.h"
#include "platform/ui/font_configuration.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_box.h"
#include "platform/ui/session_end.h"

namespace platform::ui {

Application::Application(int& argc, char** argv) {
    StartFontConfiguration();
    app_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    SetCharacterSet();
    // Every message box shows the installed captions; installing the Turkish texts again later is harmless.
    platform::text::InstallTurkishLocale();
    InstallErrorPresenter();
    // From here on the end of the session closes the windows instead of killing the program.
    InstallSessionEndBridge();
    AwaitFontConfiguration();
}

Application::~Application() {
    // The presenter shows widgets: it must not outlive the application object.
    platform::messages::InstallPresenter({});
}

void Application::InstallErrorPresenter() {
    platform::messages::InstallPresenter(&PresentMessage);
}

} // namespace platform::ui
