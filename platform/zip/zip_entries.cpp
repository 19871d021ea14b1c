/*
 * Walks a folder tree depth first into a flat list of entries: each folder's children are read in
 * full and sorted by file name before any is visited, and a folder's own entry comes before its
 * contents. ListEntries checks the root and hands over to ListFolder, which recurses with a
 * growing prefix. Every failure goes through Fail, which fills the two out-strings and returns
 * false, so the walk stops at the first problem.
 */
#include "platform/zip/zip_entries.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace platform::zip {

namespace fs = std::filesystem;

namespace {

// Converts the file clock's time through the system clock to seconds; on error it returns 0 and
// leaves ec set for the caller to test.
std::time_t ModifiedTime(const fs::path& path, std::error_code& ec) {
    const auto written = fs::last_write_time(path, ec);
    if (ec)
        return 0;
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::system_clock::to_time_t(system);
}

bool Fail(const fs::path& path, const std::string& why, std::string& failed, std::string& reason) {
    failed = path.string();
    reason = why;
    return false;
}

bool ListFolder(const fs::path& folder, const std::string& prefix, std::vector<ZipEntry>& entries, std::string& failed,
                std::string& reason) {
    std::error_code ec;
    std::vector<fs::directory_entry> children;
    // The error_code form of the iterator lets a failure end the loop, and it is then reported
    // against this folder.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        children.push_back(*it);
    if (ec)
        return Fail(folder, ec.message(), failed, reason);
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const fs::directory_entry& child : children) {
        const std::string name = prefix + child.path().filename().string();
        // The link's own status picks out folders, so a link to a folder is not treated as one;
        // the target's status picks out files, so a link to a file counts as the file.
        const fs::file_status link = child.symlink_status(ec);
        const fs::file_status target = child.status(ec);
        if (fs::is_directory(link)) {
            // The folder's entry, named with a trailing "/" and size 0, goes in before everything
            // below it.
            entries.push_back({child.path().string(), name + "/", true, 0, ModifiedTime(child.path(), ec)});
            if (!ListFolder(child.path(), name + "/", entries, failed, reason))
                return false;
        } else if (fs::is_regular_file(target)) {
            const std::uint64_t size = fs::file_size(child.path(), ec);
            const std::time_t modified = ModifiedTime(child.path(), ec);
            if (ec)
                return Fail(child.path(), ec.message(), failed, reason);
            entries.push_back({child.path().string(), name, false, size, modified});
        } else if (fs::is_symlink(link) && !fs::exists(target)) {
            return Fail(child.path(), std::error_code(ENOENT, std::generic_category()).message(), failed, reason);
        }
        // Links to folders, pipes, sockets and devices hold no data of the modules.
    }
    return true;
}

} // namespace

bool ListEntries(const std::string& folder, const std::string& prefix, std::vector<ZipEntry>& entries,
                 std::string& failed, std::string& reason) {
    std::error_code ec;
    // When the query itself fails its own error is reported; a path that exists but is no folder
    // gets ENOTDIR.
    if (!fs::is_directory(folder, ec))
        return Fail(folder, std::error_code(ec ? ec.value() : ENOTDIR, std::generic_category()).message(), failed,
                    reason);
    return ListFolder(folder, prefix, entries, failed, reason);
}

} // namespace platform::zip
