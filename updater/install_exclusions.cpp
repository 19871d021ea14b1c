#include "updater/install_exclusions.h"

#include "core/data/globals.h"
#include "platform/os/command_line.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/text/chars.h"

#include <array>

namespace updater {

namespace {

// The update register, and the libraries the running console itself holds open.
constexpr std::array<std::string_view, 4> kKeptNames = {"ORVAKPRG.DAT", "LSZIPX.DLL", "LSPZIPX.DLL", "IQCQO.DLL"};
// The register's store keeps its rollback journal beside it under the register's name and a suffix.
constexpr std::string_view kRegisterCompanion = "ORVAKPRG.DAT-";
constexpr const char* kSettingsFileName = "tavlo.INI";
constexpr const char* kParameterFileName = "Parametre.DAT";
constexpr std::string_view kStagedMark = ".TAVLO-";
constexpr std::size_t kStagedRandomChars = 6;

// Upper-cases a to z, and folds both Turkish forms of i (dotted capital, dotless small) onto I: the
// system's case pairs turn "i" into the dotted capital, and a file system that ignores case may let either
// stand for the letter of a name written in ASCII.
std::string Folded(std::string_view name) {
    const std::string clipped = platform::text::Clip(name);
    std::string folded;
    folded.reserve(clipped.size());
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(clipped[i]);
        if (c == 0xC4 && i + 1 < clipped.size() &&
            (static_cast<unsigned char>(clipped[i + 1]) == 0xB0 ||
             static_cast<unsigned char>(clipped[i + 1]) == 0xB1)) {
            folded += 'I';
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            folded += static_cast<char>(c - 'a' + 'A');
        } else {
            folded += static_cast<char>(c);
        }
    }
    return folded;
}

bool StartsWith(const std::string& text, std::string_view head) {
    return text.size() >= head.size() && text.compare(0, head.size(), head) == 0;
}

bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsMonthlyLog(const std::string& folded) {
    return folded.size() >= 8 && StartsWith(folded, "LOG-") && EndsWith(folded, ".TXT");
}

} // namespace

bool IsKeptOutOfInstall(std::string_view name, std::string_view programFileName,
                        const std::vector<std::string>& trustFiles) {
    const std::string folded = Folded(name);
    for (std::string_view kept : kKeptNames) {
        if (folded == kept) {
            return true;
        }
    }
    for (const std::string& trust : trustFiles) {
        if (!trust.empty() && folded == Folded(trust)) {
            return true;
        }
    }
    return IsMonthlyLog(folded) || StartsWith(folded, kRegisterCompanion) || folded == Folded(programFileName);
}

std::vector<std::string> TrustFileNames() {
    using platform::settings::Deployment;
    std::vector<std::string> names = {platform::settings::kDeploymentFileName, kSettingsFileName, kParameterFileName};
    names.push_back(platform::os::NamePart(platform::settings::DeploymentPath(platform::os::ProgramFolder())));
    names.push_back(platform::os::NamePart(Deployment().trustedRoots));
    names.push_back(platform::os::NamePart(Glo.ParametreFile));
    return names;
}

bool IsUpdaterTemporaryName(std::string_view name) {
    const std::string folded = Folded(name);
    if (folded.size() > 6 && folded.front() == '.' && EndsWith(folded, ".PART")) {
        return true;
    }
    const std::size_t mark = folded.rfind(kStagedMark);
    return mark != std::string::npos && mark > 0 && folded.size() - mark - kStagedMark.size() == kStagedRandomChars;
}

bool IsKeptOutOfUpdate(std::string_view name) {
    return IsKeptOutOfInstall(name, RunningProgramFileName(), TrustFileNames()) || IsUpdaterTemporaryName(name);
}

std::string RunningProgramFileName() {
    const std::string program = platform::os::CommandArgument(0);
    return platform::os::BaseName(program) + platform::os::Extension(program);
}

} // namespace updater
