#include "ui_test_run.h"

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/text/locale.h"
#include "support/private_session.h"

namespace tavlo::test {

int RunUiTests(int argc, char** argv) {
    UsePrivateSession();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    platform::text::InstallTurkishLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace tavlo::test
