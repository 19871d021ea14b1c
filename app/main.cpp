#include "app/program_main.h"
#include "core/windows/main_procedure.h"
#include "platform/os/command_line.h"

#if TAVLO_UI_APPLICATION
#include "platform/ui/application.h"
#else
#include <QApplication>
#endif

int main(int argc, char** argv) {
    // The command line is taken before Qt removes the arguments it knows.
    platform::os::InitCommandLine(argc, argv);
#if TAVLO_UI_APPLICATION
    platform::ui::Application application(argc, argv);
    platform::ui::Application::InstallErrorPresenter();
#else
    QApplication application(argc, argv);
#endif
    return RunProgram(Main);
}
