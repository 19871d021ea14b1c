// A stand-in for the console: the program's real start and stop around a main window that only writes a
// line, or that refuses to open the way it does while another copy runs.

#include "app/program_main.h"
#include "platform/os/command_line.h"
#include "platform/os/debug_output.h"

#include <string_view>

int main(int argc, char** argv) {
    platform::os::InitCommandLine(argc, argv);
    const bool anotherCopy = argc > 1 && std::string_view(argv[argc - 1]) == "--another-copy";
    return app::RunProgram([anotherCopy] {
        platform::os::DebugOutput("(probe window)");
        return !anotherCopy;
    });
}
