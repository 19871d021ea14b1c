#pragma once

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

// A fresh folder per test, removed afterwards (even when a test left it read-only), and whole-file helpers
// that work on the bytes on disk.
class SettingsTempFolder : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return folder_ / name; }
    static void WriteBytes(const std::string& path, const std::string& bytes) { tavlo::test::WriteText(path, bytes); }
    static std::string ReadBytes(const std::string& path) { return tavlo::test::ReadText(path); }

    tavlo::test::TempFolder folder_{"tavlo-settings"};
};
