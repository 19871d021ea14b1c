// A stand-in for the console: the program's real start and stop around a main window that only writes a
// line, or that ends the program at once the way a second running copy does.

#include "app/program_main.h"
#include "platform/os/command_line.h"
#include "platform/os/debug_output.h"

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    platform::os::InitCommandLine(argc, argv);
    const bool endEarly = argc > 1 && std::string_view(argv[argc - 1]) == "--end-early";
    return RunProgram([endEarly] {
        platform::os::DebugOutput("(probe window)");
        if (endEarly) {
            std::exit(3);
        }
    });
}
