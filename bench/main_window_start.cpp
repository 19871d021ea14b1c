/*
 * Helpers the benchmarks share for setting up the console's data layer and building firm, module
 * and year folder trees. StartConsoleForBenchmark keeps its settings manager in a static, so the
 * manager outlives the call and stays the global one. It opens the settings file relative to the
 * current folder, so the caller must set that folder first.
 */
#include "main_window_start.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/settings/ini_manager.h"
#include "platform/store/owner_key.h"
#include "platform/text/locale.h"

#include <array>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
constexpr const char* kBenchmarkOwner = "olcum-sahibi";
}

void StartKeyAsTheConsoleDoes() {
    platform::store::StartKeyForOwner(kBenchmarkOwner);
}

void StartConsoleForBenchmark() {
    platform::text::InstallTurkishLocale();
    platform::settings::Deployment().ownerName = kBenchmarkOwner;
    static platform::settings::IniManager ini;
    ini.Setup(platform::os::ToNative(".\\tavlo.INI"), 0, 0);
    platform::settings::SetGlobalIniManager(&ini);
    // This thread's set-up comes before BuildFileManagers, the same order ProgramMain uses.
    ThreadStartHook();
    BuildFileManagers();
    Glo.RunMany = 1;
}

void MakeYearTree(const std::string& root, int firms, int modules, int years) {
    static constexpr std::array<const char*, 4> kModules = {"FENTAL", "SUVANI", "GARVANE", "LOPREN"};
    for (int firm = 0; firm < firms; ++firm) {
        // A modules count above the four names is capped at four.
        for (int module = 0; module < modules && module < int(kModules.size()); ++module) {
            for (int year = 0; year < years; ++year) {
                // Years count down from 2030: years 3 gives 2030, 2029 and 2028.
                fs::create_directories(fs::path(root) / ("Firma " + std::to_string(firm)) / kModules[module] /
                                       std::to_string(2030 - year));
            }
        }
    }
}

void MakeDemoTree(const std::string& root) {
    for (const char* relative :
         {"ABC Ltd/FENTAL/2003", "ABC Ltd/FENTAL/2007", "ABC Ltd/FENTAL/2015", "ABC Ltd/FENTAL/2021",
          "ABC Ltd/FENTAL/2025", "ABC Ltd/FENTAL/2026", "ABC Ltd/LOPREN/2003", "ABC Ltd/LOPREN/2024",
          "ABC Ltd/LOPREN/2025", "Örnek Ticaret/GARVANE/2016", "Örnek Ticaret/GARVANE/2025",
          "Örnek Ticaret/SUVANI/2012", "Örnek Ticaret/SUVANI/2025", "Yıldız Gıda/FENTAL/2025",
          "Yıldız Gıda/FENTAL/2026", "Yıldız Gıda/GARVANE/2026", "Yedekler"}) {
        fs::create_directories(fs::path(root) / relative);
    }
}
