#pragma once

#include "platform/text/locale.h"
#include "support/settings_temp_folder.h"

using SettingsFolder = SettingsTempFolder;

// The folder with the Turkish locale installed and the name of a settings file in it (not created).
class SettingsFileFolder : public SettingsFolder {
protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        platform::text::InstallTurkishLocale();
        file_ = PathOf("tavlo.INI");
    }
    std::string file_;
};
