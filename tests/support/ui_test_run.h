#pragma once

namespace tavlo::test {

// Runs the GoogleTest cases of a window test program: a QApplication on the offscreen platform (unless a
// platform is given), the Turkish texts installed, the messages shown as message boxes.
int RunUiTests(int argc, char** argv);

} // namespace tavlo::test
