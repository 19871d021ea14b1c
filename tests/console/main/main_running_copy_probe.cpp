// A console for the running-copy test: the main window on the program folder given as the first argument,
// with Glo:RunMany given as the third. At the window's first paint it appends "painted" to the file named
// by the second argument; it then stays open until it is ended.

#include "console/main/main_window.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "paint_mark.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/settings/ini_manager.h"
#include "platform/text/locale.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc < 4) {
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::filesystem::current_path(argv[1]);
    platform::text::InstallTurkishLocale();
    platform::settings::Deployment().ownerName = "kopya-testi";
    platform::settings::IniManager ini;
    ini.Setup(platform::os::ToNative(".\\tavlo.INI"), 0, 0);
    platform::settings::SetGlobalIniManager(&ini);
    ThreadStartHook();
    BuildFileManagers();
    Glo.RunMany = static_cast<std::uint8_t>(std::atoi(argv[3]));
    MainWindow window(std::string(argv[1]) + platform::os::kSeparator);
    FirstPaintMark recorder(argv[2]);
    window.Window()->installEventFilter(&recorder);
    window.Execute();
    platform::settings::SetGlobalIniManager(nullptr);
    return 0;
}
