#pragma once

#include "support/settings_temp_folder.h"

#include <sys/stat.h>

// A temporary current folder with a private deployment file, as the program finds them at a normal start.
class ProgramFolder : public SettingsTempFolder {
protected:
    void SetUp() override {
        SettingsTempFolder::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        deployment_ = PathOf("deployment.ini");
        WriteBytes(deployment_, "[Deployment]\nOwnerName=Deneme Sahibi\nFtpPassword=s3cr3t\n");
        ASSERT_EQ(::chmod(deployment_.c_str(), 0600), 0);
        setenv("TAVLO_DEPLOYMENT", deployment_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TAVLO_DEPLOYMENT");
        std::filesystem::current_path(previous_);
        SettingsTempFolder::TearDown();
    }
    std::string SettingsFile() const { return PathOf("tavlo.INI"); }

    std::filesystem::path previous_;
    std::string deployment_;
};
