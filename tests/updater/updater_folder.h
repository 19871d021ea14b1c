#pragma once

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

// The folder the updater works in, for one test: the process's current folder while the test runs, with
// the updater folder and its archive folder, the parameter file and the update register's managers. Every
// path below is relative to it, written with "/".
class UpdaterFolderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(std::string_view relative) const { return folder_ / relative; }
    std::string Root() const { return folder_.path().string(); }
    void Write(std::string_view relative, std::string_view bytes) const { folder_.WriteFile(relative, bytes); }
    std::string Read(std::string_view relative) const { return tavlo::test::ReadText(Path(relative)); }
    bool Exists(std::string_view relative) const;
    // Adds a parameter record that applies everywhere and always.
    void SetParameter(std::string_view name, std::string_view value) const;

private:
    tavlo::test::TempFolder folder_{"tavlo-updater"};
    std::optional<tavlo::test::CurrentFolderChange> inFolder_;
};
