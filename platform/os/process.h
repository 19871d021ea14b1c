#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::os {

// Splits a command line by the rules a Windows program applies to its own command line: blanks and tabs
// separate arguments; double quotes group (and are dropped); inside quotes "" is one literal quote; 2n
// backslashes before a quote give n backslashes and the quote groups, 2n+1 give n backslashes and a literal
// quote; other backslashes are literal. The first argument, the program, knows no backslash rules: quotes
// only group. Leading blanks are skipped; an unclosed quote runs to the end.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The file a program name starts. A name with a folder part names that file. A bare name is looked up in
// the program folder, then the current folder, then each folder of PATH (there only executable files
// count). Names are taken literally (no ".exe" added or dropped); within a folder the exact name wins, and
// only when it is missing a name equal to it ignoring case is taken (module programs are named in upper
// case, "FENTAL.EXE", while users write them as they like). nullopt when nothing is found.
std::optional<std::string> ResolveExecutable(std::string_view name);

struct StartResult {
    bool started = false; // the program is running (or ran, when waited for)
    int exitCode = 0;     // when waited for: its exit code, or 128 + the signal that ended it
    std::string error;    // when not started: why, as the system says it ("No such file or directory")
};

// Starts the program of a command line, never through a shell: the first argument is resolved with
// ResolveExecutable and started with the remaining arguments (it sees the first one, as written, as its
// argv[0]). With wait the call returns when the program has ended. Without it the program runs on by itself
// and is never left as a zombie. A program that cannot be found or executed answers started = false; the
// failure of the start itself is reported, never a child that silently fails.
StartResult StartProgram(std::string_view commandLine, bool wait);

// Starts the file of this path with these arguments after the program; its argv[0] is the path.
StartResult StartResolved(const std::string& executable, const std::vector<std::string>& args, bool wait);

// A program file held open from the moment it was chosen, so that what is checked and what starts are the
// bytes of this one open file, whatever its name holds meanwhile (another file renamed over it, or a name
// that once checked another file). Only the one who opened it can start it.
class OpenProgram {
public:
    // Opens the file for reading; error() says why when it cannot be opened or is no regular file.
    explicit OpenProgram(std::string path);
    ~OpenProgram();
    OpenProgram(OpenProgram&& other) noexcept;
    OpenProgram& operator=(OpenProgram&& other) noexcept;
    OpenProgram(const OpenProgram&) = delete;
    OpenProgram& operator=(const OpenProgram&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; } // -1 when it is not open
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; } // as the system says it, when it is not open

    // Why a user other than the file's owner, the system administrator or this process's user may write
    // the file (group or others may write it); empty when none may. Such a file is no module to trust.
    std::string openToOtherWriters() const;

    // A copy of the file's bytes that no process can change any more (a sealed memory file), under the same
    // path. Checking and starting the copy makes the bytes that start the bytes checked, whatever any writer
    // does to the file meanwhile. Not open, with error() saying why, when the copy cannot be made.
    OpenProgram SealedCopy() const;

private:
    OpenProgram(std::string path, int descriptor, std::string error);

    std::string path_;
    int descriptor_ = -1;
    std::string error_;
};

// Starts exactly the open file, never what its path names by now, with these arguments after the program;
// its argv[0] is the path it was opened by. A program run by an interpreter ("#!") gets the open file too.
StartResult StartOpened(const OpenProgram& program, const std::vector<std::string>& args, bool wait);

} // namespace platform::os
