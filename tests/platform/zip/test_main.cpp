// The runs go through the windows' long-work runner, whose loop needs an application object; no window is
// shown, so none of the widget layer's set-up is needed.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
