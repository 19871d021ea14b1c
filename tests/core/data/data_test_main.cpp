/*
 * Starts the data layer once, after gtest takes its flags, then runs every test.
 */
#include "data_fixtures.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    StartDataLayerForTests();
    return RUN_ALL_TESTS();
}
