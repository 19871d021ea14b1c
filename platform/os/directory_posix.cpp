// Folder listing on POSIX. The register rebuild lists every firm and module folder of trees with tens of
// thousands of year folders, so an entry costs no stat when the directory entry's type already answers
// what is needed: a folder needs nothing more, a file needs its time, size and permission bits.

#include "platform/os/directory.h"

#include "platform/clock/clock.h"
#include "platform/os/paths.h"
#include "platform/os/wildcard.h"
#include "platform/text/chars.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform::os {

namespace {

constexpr std::size_t kShortNameChars = 12;

struct FolderAndPattern {
    std::string folder;
    std::string pattern;
};

FolderAndPattern SplitPattern(std::string_view pathWithPattern) {
    std::string path = ToNative(pathWithPattern);
    std::size_t slash = path.rfind(kSeparator);
    if (slash == std::string::npos) {
        return {".", path};
    }
    std::string folder = slash == 0 ? std::string(1, kSeparator) : path.substr(0, slash);
    return {folder, path.substr(slash + 1)};
}

// Attributes, time and size from a stat of the entry (links followed, as the original file system showed
// a link's target).
void FillFromStat(DirectoryEntry& entry, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        entry.ATTRIB |= kAttrFolder;
    } else if (S_ISREG(st.st_mode)) {
        entry.ATTRIB |= kAttrArchive;
        entry.SIZE = static_cast<std::int32_t>(static_cast<std::uint32_t>(st.st_size));
    } else {
        // Devices, pipes and sockets are no plain files: a listing of files must not hand them out.
        entry.ATTRIB |= kAttrSystem;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
        entry.ATTRIB |= kAttrReadOnly;
    }
    entry.DATE = platform::clock::DayFromTimeT(st.st_mtime);
    entry.TIME = platform::clock::TimeFromTimeT(st.st_mtime);
}

void FillAttributes(DirectoryEntry& entry, int folderFd, const struct dirent& d) {
    if (entry.NAME[0] == '.') {
        entry.ATTRIB |= kAttrHidden;
    }
    if (d.d_type == DT_DIR) {
        entry.ATTRIB |= kAttrFolder;
        return;
    }
    struct stat st {};
    if (::fstatat(folderFd, d.d_name, &st, 0) == 0) {
        FillFromStat(entry, st);
    } else {
        // A link whose target is gone, or an entry removed since it was read: nothing a caller can use.
        entry.ATTRIB |= kAttrSystem;
    }
}

// An entry that is none of hidden, system and folder is always listed; any other only when the filter
// shares one of its bits.
bool PassesFilter(std::uint8_t attributes, std::uint8_t filter) {
    if ((attributes & (kAttrHidden | kAttrSystem | kAttrFolder)) == 0) {
        return true;
    }
    return (attributes & filter) != 0;
}

} // namespace

void ListDirectory(std::vector<DirectoryEntry>& queue, std::string_view pathWithPattern, std::uint8_t attributeFilter) {
    FolderAndPattern parts = SplitPattern(pathWithPattern);
    NamePattern pattern(parts.pattern);
    DIR* dir = ::opendir(parts.folder.c_str());
    if (dir == nullptr) {
        return; // A missing or unreadable folder lists nothing.
    }
    int folderFd = ::dirfd(dir);
    while (const struct dirent* d = ::readdir(dir)) {
        std::string_view name = d->d_name;
        if (!pattern.Matches(name)) {
            continue;
        }
        DirectoryEntry entry;
        entry.NAME = name;
        FillAttributes(entry, folderFd, *d);
        if (!PassesFilter(entry.ATTRIB, attributeFilter)) {
            continue;
        }
        entry.SHORTNAME = platform::text::CutChars(name, kShortNameChars);
        queue.push_back(std::move(entry));
    }
    ::closedir(dir);
}

} // namespace platform::os
