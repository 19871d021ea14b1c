#include "updater/updater_leftovers.h"

#include "platform/os/directory.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "updater/install_exclusions.h"

#include <set>
#include <vector>

namespace updater {

namespace {

constexpr std::string_view kStagedMark = ".tavlo-";
constexpr std::size_t kStagedRandomChars = 6;

std::vector<platform::os::DirectoryEntry> Listing(const std::string& folder, std::uint8_t filter) {
    std::vector<platform::os::DirectoryEntry> entries;
    platform::os::ListDirectory(entries, platform::os::JoinPath(folder, "*.*"), filter);
    return entries;
}

// "<name>.tavlo-XXXXXX" for one of the names, exactly as the staging makes it.
bool IsStagedCopyOf(const std::string& entry, const std::set<std::string>& names) {
    if (entry.size() <= kStagedMark.size() + kStagedRandomChars) {
        return false;
    }
    const std::size_t mark = entry.size() - kStagedRandomChars - kStagedMark.size();
    return entry.compare(mark, kStagedMark.size(), kStagedMark) == 0 && names.count(entry.substr(0, mark)) > 0;
}

void RemoveStagedCopies(const std::string& folder, const std::set<std::string>& names) {
    for (const platform::os::DirectoryEntry& entry : Listing(folder, 0)) {
        if (IsStagedCopyOf(entry.NAME, names)) {
            platform::os::RemoveFile(platform::os::JoinPath(folder, entry.NAME));
        }
    }
}

} // namespace

void RemoveUpdaterLeftovers(const std::string& localFolder, const std::string& updateFolder,
                            const std::string& archiveFolder) {
    std::set<std::string> waiting;
    // Hidden and system entries too: a partial file is hidden, and a link planted under its name whose
    // target is gone lists as a system entry; unlinking takes the link itself, never what it points to.
    for (const platform::os::DirectoryEntry& entry :
         Listing(updateFolder, platform::os::kAttrHidden | platform::os::kAttrSystem)) {
        if ((entry.ATTRIB & platform::os::kAttrFolder) != 0) {
            continue;
        }
        if (entry.NAME.front() == '.') {
            if (IsUpdaterTemporaryName(entry.NAME)) {
                platform::os::RemoveFile(platform::os::JoinPath(updateFolder, entry.NAME));
            }
        } else if (!IsKeptOutOfUpdate(entry.NAME)) {
            waiting.insert(entry.NAME);
        }
    }
    if (!waiting.empty()) {
        RemoveStagedCopies(localFolder, waiting);
        RemoveStagedCopies(archiveFolder, waiting);
    }
}

} // namespace updater
