/*
 * Turns the parameters OzelMenu1 to OzelMenu9 into caption and command-line pairs and starts them
 * on request. BuildCustomCommands reads all nine names through one GetParameters call and keeps
 * each value ParseCustomCommand accepts. RunCustomCommand hands the command line to the OS without
 * waiting and reports a start that failed.
 */
#include "console/popup/custom_commands.h"

#include "console/launch/report_start_failure.h"
#include "core/data/get_parameter.h"
#include "core/data/parameter_names.h"
#include "platform/os/process.h"
#include "platform/text/chars.h"

namespace {

constexpr std::size_t kMaxValueChars = 300;
constexpr std::size_t kMaxCommandChars = 260;
constexpr int kCustomParameters = 9;

bool Blank(std::string_view text) {
    return platform::text::Clip(text).empty();
}

} // namespace

std::optional<CustomCommand> ParseCustomCommand(std::string_view value) {
    // The cut comes before the bar search, so a bar past the 300th character does not count.
    const std::string cut = platform::text::CutChars(value, kMaxValueChars);
    const std::size_t bar = cut.find('|');
    // A second bar anywhere rejects the value: "A|B|C" defines no command.
    if (Blank(cut) || bar == std::string::npos || cut.find('|', bar + 1) != std::string::npos) {
        return std::nullopt;
    }
    const std::string_view caption = std::string_view(cut).substr(0, bar);
    const std::string_view command = std::string_view(cut).substr(bar + 1);
    if (Blank(caption) || Blank(command)) {
        return std::nullopt;
    }
    // The caption keeps its blanks; only the command line is cut again, to 260 characters.
    return CustomCommand{std::string(caption), platform::text::CutChars(command, kMaxCommandChars)};
}

std::vector<CustomCommand> BuildCustomCommands() {
    std::vector<std::string> names;
    for (int n = 1; n <= kCustomParameters; ++n) {
        names.push_back(std::string(parameter_names::OzelMenu) + std::to_string(n));
    }
    std::vector<CustomCommand> commands;
    for (const std::string& value : GetParameters(names)) {
        if (auto command = ParseCustomCommand(value)) {
            commands.push_back(std::move(*command));
        }
    }
    return commands;
}

void RunCustomCommand(const CustomCommand& command) {
    const platform::os::StartResult result = platform::os::StartProgram(command.commandLine, false);
    if (!result.started) {
        ReportStartFailure(command.commandLine, result.error);
    }
}
