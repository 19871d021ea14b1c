#include "support/ui_test_run.h"

// The window tests run real widgets, so one application object lives for the whole run. They never need a
// display: the offscreen platform also serves the listing of the tests at build time. The consoles these tests
// start meet only each other.
int main(int argc, char** argv) {
    return tavlo::test::RunUiTests(argc, argv);
}
