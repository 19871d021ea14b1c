#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A command of the user's own, defined in one of the parameters OzelMenu1 to OzelMenu9 as
// "caption|command line", shown in the sub-list "Diğer İşlemler" of the operations popup.
struct CustomCommand {
    std::string caption;     // as the user wrote it, blanks included
    std::string commandLine; // at most 260 characters
};

// The command a parameter value defines: the value (cut to 300 characters) must split at "|" into exactly
// two parts, neither empty nor blanks only. Anything else defines no command.
std::optional<CustomCommand> ParseCustomCommand(std::string_view value);

// The valid commands of OzelMenu1 to OzelMenu9, in that order and without gaps. Read once, when the main
// window is set up, so a change of the parameters takes effect at the next start.
std::vector<CustomCommand> BuildCustomCommands();

// Starts a custom command without waiting for it. One that cannot be started gets an exclamation message
// that names it and says why, rather than silence: the user must not believe it ran.
void RunCustomCommand(const CustomCommand& command);
