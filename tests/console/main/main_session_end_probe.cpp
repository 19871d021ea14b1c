// The console as the program starts it (the application object, then the program's start and stop around
// the main window), with one addition: at the main window's first paint, that is once its loop runs, it
// writes "painted" to the file named by TAVLO_PAINT_MARK.

#include "app/program_main.h"
#include "console/main/main_procedure.h"
#include "paint_mark.h"
#include "platform/os/command_line.h"
#include "platform/ui/application.h"

#include <cstdlib>

int main(int argc, char** argv) {
    platform::os::InitCommandLine(argc, argv);
    platform::ui::Application application(argc, argv);
    const char* mark = std::getenv("TAVLO_PAINT_MARK");
    FirstPaintMark painted(mark != nullptr ? mark : "");
    application.Qt().installEventFilter(&painted);
    return app::RunProgram(Main);
}
