#include "updater/install_exclusions.h"

#include "platform/os/command_line.h"
#include "platform/os/file_utility.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"

#include <array>

namespace updater {

namespace {

// The update register, and the libraries the running console itself holds open.
constexpr std::array<std::string_view, 4> kKeptNames = {"ORVAKPRG.DAT", "LSZIPX.DLL", "LSPZIPX.DLL", "IQCQO.DLL"};

bool IsMonthlyLog(const std::string& upper) {
    return upper.size() >= 8 && upper.compare(0, 4, "LOG-") == 0 &&
           upper.compare(upper.size() - 4, 4, ".TXT") == 0;
}

} // namespace

bool IsKeptOutOfInstall(std::string_view name, std::string_view programFileName) {
    const std::string upper = platform::text::Upper(platform::text::Clip(name));
    for (std::string_view kept : kKeptNames) {
        if (upper == kept) {
            return true;
        }
    }
    return IsMonthlyLog(upper) || upper == platform::text::Upper(platform::text::Clip(programFileName));
}

std::string RunningProgramFileName() {
    const std::string program = platform::os::CommandArgument(0);
    return platform::os::BaseName(program) + platform::os::Extension(program);
}

} // namespace updater
