#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform::zip {

// One thing to put into an archive: a file with its contents, or a folder (an entry of its own, so that
// empty folders come back on restore).
struct ZipEntry {
    std::string path; // on disk
    std::string name; // in the archive, "/" between parts
    bool folder = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

// The files and sub-folders below folder, each level in name order, their names the prefix followed by the
// path below folder. Links to files count as the files; links to folders are not followed, so a link back
// up the tree cannot make the walk endless. False, with the reason in error, when the folder or anything
// below it cannot be listed, or a link leads nowhere: a backup that silently missed a file would be worse
// than one that failed. failed receives the path at fault and reason why, in the system's words.
bool ListEntries(const std::string& folder, const std::string& prefix, std::vector<ZipEntry>& entries,
                 std::string& failed, std::string& reason);

} // namespace platform::zip
