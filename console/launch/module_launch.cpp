#include "console/launch/module_launch.h"

#include "console/launch/check_signature.h"
#include "console/launch/launch_table.h"
#include "console/launch/report_start_failure.h"
#include "core/data/busy_cursor.h"
#include "core/data/get_parameter.h"
#include "core/data/globals.h"
#include "core/data/parameter_names.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/text/chars.h"
#include "platform/ui/events.h"

namespace {

constexpr std::size_t kMaxExecutableChars = 260;

bool Blank(std::string_view text) {
    return platform::text::Clip(text).empty();
}

// The wait cursor for as long as the launch works, whichever way it ends.
class BusyScope {
public:
    BusyScope() { ShowBusyCursor(true); }
    ~BusyScope() { ShowBusyCursor(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

std::string ExecutableName(const LaunchChoice& choice) {
    if (choice.currentBand) {
        std::string named = platform::text::CutChars(GetParameter(choice.moduleParameter), kMaxExecutableChars);
        if (!Blank(named)) {
            return named;
        }
    }
    return choice.executable;
}

// The arguments as a module finds them on its command line: split by the rules a Windows program applies,
// after a stand-in program name so that the executable's own name never takes part in the split.
std::vector<std::string> ArgumentsOf(const std::string& tail) {
    std::vector<std::string> arguments = platform::os::SplitCommandLine("_" + tail);
    arguments.erase(arguments.begin());
    return arguments;
}

void StartChosen(const LaunchChoice& choice, const std::string& yearFolder) {
    const std::string name = ExecutableName(choice);
    const std::optional<std::string> file = platform::os::ResolveExecutable(name);
    if (!file) {
        ReportStartFailure(name, kProgramFileNotFound);
        return;
    }
    // Opened once: the check reads this open file (a sealed copy of it) and the start starts what was
    // checked, whatever the name or the file holds by then.
    platform::os::OpenProgram program(*file);
    if (choice.currentBand && CheckSignature(*file, program) == platform::ui::kLevelRefuse) {
        return;
    }
    const bool forceRun = choice.forceRun && !Blank(GetParameter(parameter_names::BirKezCalistir));
    const std::string tail = LaunchArguments(yearFolder, forceRun, Glo.Debug == 1);
    const platform::os::StartResult result = platform::os::StartOpened(program, ArgumentsOf(tail), false);
    if (!result.started) {
        ReportStartFailure(name, result.error);
    }
}

} // namespace

std::string LaunchRoot() {
    return Blank(Glo.AppPath) ? platform::os::CurrentFolderShort() : Glo.AppPath;
}

void LaunchModule(const LaunchSelection& selection) {
    const std::string root = LaunchRoot();
    if (Blank(selection.firm) || Blank(selection.moduleKey) || Blank(selection.year)) {
        return;
    }
    BusyScope busy;
    const LaunchChoice choice = ChooseLaunch(selection.moduleKey, selection.year);
    if (!choice.known) {
        return;
    }
    StartChosen(choice, YearFolderPath(root, selection.firm, selection.moduleKey, selection.year));
}
