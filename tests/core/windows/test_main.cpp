#include "platform/text/locale.h"
#include "support/private_session.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// The window tests run real widgets, so one application object lives for the whole run. They never need a
// display: the offscreen platform also serves the listing of the tests at build time.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The consoles these tests start meet only each other.
    tavlo::test::UsePrivateSession();
    QApplication application(argc, argv);
    platform::text::InstallTurkishLocale();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
