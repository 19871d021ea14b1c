/*
 * Prepares each program test: a temporary folder that is also the current one, and a deployment
 * file that only its owner may read, with the environment variable that points the program to it.
 * TearDown undoes these in reverse order.
 */
#pragma once

#include "support/settings_temp_folder.h"

#include <sys/stat.h>

#include <optional>

// A temporary current folder with a private deployment file, as the program finds them at a normal start.
class ProgramFolder : public SettingsTempFolder {
protected:
    void SetUp() override {
        SettingsTempFolder::SetUp();
        inFolder_.emplace(folder_.path());
        deployment_ = PathOf("deployment.ini");
        WriteBytes(deployment_, "[Deployment]\nOwnerName=Deneme Sahibi\nFtpPassword=s3cr3t\n");
        // Owner-only access matters: the process tests show the program refusing a deployment file
        // others can read.
        ASSERT_EQ(::chmod(deployment_.c_str(), 0600), 0);
        deploymentVariable_.emplace("TAVLO_DEPLOYMENT", deployment_.c_str());
    }
    void TearDown() override {
        deploymentVariable_.reset();
        inFolder_.reset();
        SettingsTempFolder::TearDown();
    }
    std::string SettingsFile() const { return PathOf("tavlo.INI"); }

    std::optional<tavlo::test::CurrentFolderChange> inFolder_;
    std::optional<tavlo::test::EnvironmentChange> deploymentVariable_;
    std::string deployment_;
};
