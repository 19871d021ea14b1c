#include "app/program_main.h"
#include "platform/os/command_line.h"

#if TAVLO_WITHOUT_MAIN_WINDOW
#include "platform/os/debug_output.h"
#include <QApplication>
#else
#include "core/windows/main_procedure.h"
#include "platform/ui/application.h"
#endif

int main(int argc, char** argv) {
    // The command line is taken before Qt removes the arguments it knows.
    platform::os::InitCommandLine(argc, argv);
#if TAVLO_WITHOUT_MAIN_WINDOW
    QApplication application(argc, argv);
    return RunProgram([] { platform::os::DebugOutput("tavlo: bu yapıda ana pencere yok."); });
#else
    platform::ui::Application application(argc, argv);
    platform::ui::Application::InstallErrorPresenter();
    return RunProgram(Main);
#endif
}
