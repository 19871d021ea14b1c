#include "maintenance/rotate_backups.h"

#include "core/data/get_parameter.h"
#include "core/data/parameter_names.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"
#include "platform/text/number.h"

#include <cmath>

namespace maintenance {

namespace {

constexpr std::uint8_t kDefaultCopies = 5;
constexpr std::uint8_t kMostCopies = 50;
// The copy number goes in front of the dot and three-letter extension the path is expected to end with.
constexpr std::size_t kExtensionChars = 4;

} // namespace

std::uint8_t BackupCopyCount(std::string_view yedekAdedi) {
    // Only the low eight bits count; fmod keeps that exact for any number the text can hold, negative ones
    // taken in two's complement as a byte would be.
    double wrapped = std::fmod(std::trunc(platform::text::NumberFromText(yedekAdedi)), 256.0);
    if (wrapped < 0)
        wrapped += 256.0;
    const auto count = static_cast<std::uint8_t>(wrapped);
    return count == 0 || count > kMostCopies ? kDefaultCopies : count;
}

std::string BackupCopyPath(std::string_view file, int k, std::string_view targetFolder) {
    const std::size_t chars = platform::text::CharCount(file);
    const std::size_t keep = chars > kExtensionChars ? chars - kExtensionChars : 0;
    const std::string head = platform::text::CutChars(file, keep);
    std::string copy = head + "_ydk" + std::to_string(k) + std::string(file.substr(head.size()));
    if (targetFolder.empty())
        return copy;
    // The target folder comes ending in a separator, as a rule the system's "\".
    const char last = targetFolder.back();
    if (last == '\\' || last == platform::os::kSeparator)
        return std::string(targetFolder) + platform::os::NamePart(copy);
    return platform::os::JoinPath(targetFolder, platform::os::NamePart(copy));
}

void RotateBackups(std::string_view file, std::string_view targetFolder) {
    // Without the file there is nothing to make room for. Shifting the copies anyway would drop the oldest
    // on every backup that fails to write its archive (a full disk), until none is left.
    if (!platform::os::FileExists(file))
        return;
    const int count = BackupCopyCount(GetParameter(parameter_names::YedekAdedi));
    // Oldest first, so every rename finds its new name free.
    platform::os::RemoveFile(BackupCopyPath(file, count, targetFolder));
    for (int k = count; k >= 2; --k)
        platform::os::RenameFile(BackupCopyPath(file, k - 1, targetFolder), BackupCopyPath(file, k, targetFolder));
    platform::os::RenameFile(file, BackupCopyPath(file, 1, targetFolder));
}

} // namespace maintenance
