#include "app/program_main.h"
#include "core/windows/main_procedure.h"
#include "platform/os/command_line.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    // The command line is taken before Qt removes the arguments it knows; the application object shows the
    // error manager's messages as message boxes from here on.
    platform::os::InitCommandLine(argc, argv);
    StartParameterFileKey();
    platform::ui::Application application(argc, argv);
    return RunProgram(Main);
}
