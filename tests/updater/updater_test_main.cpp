/*
 * Runs the updater tests through the UI test runner, after the thread start hook.
 */
#include "core/data/file_managers.h"
#include "support/ui_test_run.h"

int main(int argc, char** argv) {
    ThreadStartHook();
    return tavlo::test::RunUiTests(argc, argv);
}
