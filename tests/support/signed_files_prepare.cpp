// The test run's set-up step: makes the signed-file fixtures once for every test process of the run.
#include "support/signature_fixtures.h"

#include <exception>
#include <iostream>

int main() {
    try {
        tavlo::test::PrepareSignedFiles();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
