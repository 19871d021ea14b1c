#include "platform/text/locale.h"

#include <QApplication>
#include <gtest/gtest.h>

// The window tests run real widgets, so one application object lives for the whole run (offscreen in CTest).
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::text::InstallTurkishLocale();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
