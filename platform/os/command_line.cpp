// The program's own command line, kept as one text so that start-up can extend it and every later read of
// a switch sees the extended form.

#include "platform/os/command_line.h"

#include "platform/os/process.h"
#include "platform/os/wildcard.h"

#include <mutex>

namespace platform::os {

namespace {

std::mutex& LineMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& LineText() {
    static std::string text;
    return text;
}

bool NeedsQuotes(std::string_view arg) {
    return arg.empty() || arg.find_first_of(" \t\"") != std::string_view::npos;
}

// The inverse of the argument rules of SplitCommandLine: backslashes before a quote (or before the closing
// quote) are doubled, a quote gets one backslash.
std::string Quote(std::string_view arg) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // A quote needs its backslashes doubled and one more to make it literal.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

} // namespace

void InitCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) {
            line += ' ';
        }
        std::string_view arg = argv[i];
        // The program name knows no escapes; it can only be grouped by quotes.
        if (i == 0) {
            bool group = arg.find_first_of(" \t") != std::string_view::npos;
            line.append(group ? "\"" : "").append(arg).append(group ? "\"" : "");
        } else {
            line += NeedsQuotes(arg) ? Quote(arg) : std::string(arg);
        }
    }
    SetCommandLine(std::move(line));
}

std::string CommandLine() {
    std::lock_guard lock(LineMutex());
    return LineText();
}

void SetCommandLine(std::string commandLine) {
    std::lock_guard lock(LineMutex());
    LineText() = std::move(commandLine);
}

bool HasSwitch(std::string_view switchText) {
    std::string line = CommandLine();
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t end = line.find_first_of(" \t", pos);
        if (end == std::string::npos) {
            end = line.size();
        }
        if (end > pos && EqualNamesNoCase(std::string_view(line).substr(pos, end - pos), switchText)) {
            return true;
        }
        pos = end + 1;
    }
    return false;
}

std::string CommandArgument(int n) {
    std::vector<std::string> args = SplitCommandLine(CommandLine());
    if (n < 0 || static_cast<std::size_t>(n) >= args.size()) {
        return {};
    }
    return args[static_cast<std::size_t>(n)];
}

} // namespace platform::os
