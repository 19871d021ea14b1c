#pragma once

namespace app {

// The network kit's trace of the program's start and stop on the debug output. The lines are the kit's
// own and go out byte for byte.

// True unless "/netnolog" is on the command line, when one of the kit's logging switches is there (always
// so once StartStopTrace has appended " /neterrors").
bool KitLogs();

// The four version lines written when the program has started.
void WriteKitStartLines();

// The three lines written when the main window has closed.
void WriteKitClosingLines();

// Built first among the program's global objects and destroyed last: its construction makes the command
// line end in " /neterrors" and writes the kit's starting line, its destruction the closing line.
class StartStopTrace {
public:
    StartStopTrace();
    ~StartStopTrace();
    StartStopTrace(const StartStopTrace&) = delete;
    StartStopTrace& operator=(const StartStopTrace&) = delete;
};

} // namespace app
