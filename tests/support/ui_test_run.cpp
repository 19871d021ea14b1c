#include "ui_test_run.h"

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/messages/presenter.h"
#include "platform/text/locale.h"
#include "platform/ui/message_box.h"
#include "support/private_session.h"

namespace tavlo::test {

int RunUiTests(int argc, char** argv) {
    UsePrivateSession();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    platform::text::InstallTurkishLocale();
    // Every message shows as a message box, as in the program.
    platform::messages::InstallPresenter(&platform::ui::PresentMessage);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The presenter shows widgets: it must not outlive the application object.
    platform::messages::InstallPresenter({});
    return result;
}

} // namespace tavlo::test
