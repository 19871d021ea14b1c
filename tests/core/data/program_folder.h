#pragma once

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A program folder of its own for one test, below the system's temporary folder: a folder tree, a real
// encrypted parameter file and the settings file. The process works in that folder while the test runs
// (the settings file belongs to the current folder), and the globals name it as the program folder.
class ProgramFolderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& Root() const { return root_.path(); }
    // Year folders given as "firm/module/year".
    void MakeFolders(const std::vector<std::string>& relatives) const;
    // Adds a parameter record that applies everywhere and always.
    void SetParameter(std::string_view name, std::string_view value) const;

    // Copies the stand-in module program into the program folder under this name (executable).
    std::filesystem::path InstallStandIn(const std::string& name) const;
    // The argument lists the stand-in recorded, argv[0] first, once count records are complete (waits up
    // to ten seconds for programs that were started without waiting).
    std::vector<std::vector<std::string>> StandInRecords(std::size_t count) const;
    // True when no stand-in has recorded anything after a short wait.
    bool NoStandInRan() const;

private:
    tavlo::test::TempFolder root_{"tavlo-windows"};
    std::optional<tavlo::test::CurrentFolderChange> inRoot_;
    std::optional<tavlo::test::EnvironmentChange> standInRecord_;
    std::filesystem::path record_;
};
