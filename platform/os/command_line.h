#pragma once

#include <string>
#include <string_view>

namespace platform::os {

// The program's own command line as one text, the way the original platform kept it: the program and its
// arguments joined by blanks. Start-up may replace it (it appends " /neterrors"), and every later read
// sees the replacement.

// Builds the command line from main's arguments. An argument that is empty or holds a blank, a tab or a
// double quote is put in double quotes (quotes and the backslashes before them escaped), so that
// SplitCommandLine gives the same arguments back.
void InitCommandLine(int argc, char** argv);

std::string CommandLine();
void SetCommandLine(std::string commandLine);

// True when one blank-separated token of the command line equals the switch, ignoring case ("/debug"
// finds "/DEBUG").
bool HasSwitch(std::string_view switchText);

// Argument n of the command line as SplitCommandLine splits it: 0 is the program as the command line names
// it. Empty when there is no such argument.
std::string CommandArgument(int n);

} // namespace platform::os
