#pragma once

#include "platform/settings/ini_manager.h"

namespace app {

// The program's settings manager: the preserved globals live in section "Preserved" of the settings file.
class ProgramIniManager : public platform::settings::IniManager {
public:
    // "Glo:RunMany" (its lowest 8 bits) and "Glo:BUTIL_Path", then the base's.
    void LoadPreserved() override;
    // The base's, then "Glo:RunMany" and "Glo:BUTIL_Path" without trailing blanks.
    void StorePreserved() override;
};

} // namespace app
