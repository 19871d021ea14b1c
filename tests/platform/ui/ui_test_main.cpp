/*
 * Hands the whole UI test run to the suite's shared runner.
 */
#include "support/ui_test_run.h"

int main(int argc, char** argv) {
    return tavlo::test::RunUiTests(argc, argv);
}
