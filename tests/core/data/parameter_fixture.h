#pragma once

#include "data_fixtures.h"
#include "support/temp_folder.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// One parameter record to put in the file; dates as days from today (none: no limit).
struct ParameterSeed {
    std::string name;
    std::string computer;
    std::string user;
    std::optional<int> fromDay;
    std::optional<int> toDay;
    std::string value;
    std::string description;
};

// A program folder of its own with its parameter file name set as the main window's set-up sets it, and
// the computer and user names the filters are compared with.
class ParameterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string FilePath() const { return Glo.ParametreFile; }
    void Seed(const std::vector<ParameterSeed>& seeds);
    // Every record of the file in key order.
    std::vector<Parametreler> AllRecords();
    std::vector<Parametreler> RecordsNamed(const std::string& name);

    tavlo::test::TempFolder program{"tavlo-data"};
    RecordingErrors errors;
    bool expectMessages = false;
};
