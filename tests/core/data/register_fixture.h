#pragma once

#include "data_fixtures.h"
#include "support/temp_folder.h"

#include "core/data/globals.h"
#include "platform/os/paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// A program folder of its own with the register names set as the main window's set-up sets them.
class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Glo.AppPath = program.path().string();
        Glo.FirmaFile = platform::os::JoinPath(Glo.AppPath, "Firma.DAT");
        Glo.PrgFile = platform::os::JoinPath(Glo.AppPath, "Prg.DAT");
        Glo.YilFile = platform::os::JoinPath(Glo.AppPath, "Yil.DAT");
    }
    void TearDown() override { EXPECT_TRUE(errors.messages.empty()) << errors.messages.front().text; }

    tavlo::test::TempFolder program{"tavlo-data"};
    RecordingErrors errors;
};
