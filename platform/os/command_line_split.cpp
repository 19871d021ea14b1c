// Splitting of a command line into arguments, by the rules a Windows program applies to its own command
// line. Module command lines and the users' custom commands are written for those rules, so they must keep
// their meaning here.

#include "platform/os/process.h"

namespace platform::os {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The program name: quotes group and are dropped, backslashes are plain characters (a folder path).
std::size_t ReadProgram(std::string_view line, std::size_t pos, std::string& out) {
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            quoted = !quoted;
        } else if (IsBlank(c) && !quoted) {
            break;
        } else {
            out += c;
        }
    }
    return pos;
}

// One further argument, with the backslash and quote rules. Answers the position after it.
std::size_t ReadArgument(std::string_view line, std::size_t pos, std::string& out) {
    bool quoted = false;
    while (pos < line.size()) {
        char c = line[pos];
        if (c == '\\') {
            std::size_t run = 0;
            while (pos < line.size() && line[pos] == '\\') {
                ++run;
                ++pos;
            }
            bool beforeQuote = pos < line.size() && line[pos] == '"';
            out.append(beforeQuote ? run / 2 : run, '\\');
            if (beforeQuote && run % 2 == 1) {
                out += '"';
                ++pos;
            }
            continue;
        }
        if (c == '"') {
            if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
                out += '"';
                pos += 2;
                continue;
            }
            quoted = !quoted;
            ++pos;
            continue;
        }
        if (IsBlank(c) && !quoted) {
            break;
        }
        out += c;
        ++pos;
    }
    return pos;
}

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && IsBlank(line[pos])) {
        ++pos;
    }
    return pos;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> args;
    std::size_t pos = SkipBlanks(commandLine, 0);
    if (pos == commandLine.size()) {
        return args;
    }
    args.emplace_back();
    pos = SkipBlanks(commandLine, ReadProgram(commandLine, pos, args.back()));
    while (pos < commandLine.size()) {
        args.emplace_back();
        pos = SkipBlanks(commandLine, ReadArgument(commandLine, pos, args.back()));
    }
    return args;
}

} // namespace platform::os
