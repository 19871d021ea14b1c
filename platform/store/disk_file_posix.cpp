/*
 * Answers the store's file-system questions with POSIX calls: stat and access for the open checks,
 * an exclusive create, and a link or no-replace rename that never overwrites. It also names the
 * sibling files a create writes beside its target, from the process number and a per-process
 * counter. RemoveDeadSiblings parses that number back out of the folder's entries and removes only
 * regular files whose process is gone and which are older than a minute.
 */
#include "platform/store/disk_file.h"

#include "platform/store/store_error.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::store {

DiskFile InspectFile(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts as Present. Only ENOENT means
    // Missing; any other failure, such as a denied folder, is Unreachable and carries the system's
    // text.
    if (stat(path.c_str(), &info) != 0) {
        int error = errno;
        return {error == ENOENT ? DiskState::Missing : DiskState::Unreachable, 0, std::strerror(error)};
    }
    if (!S_ISREG(info.st_mode)) {
        return {DiskState::NotRegular, 0, {}};
    }
    return {DiskState::Present, static_cast<std::int64_t>(info.st_size), {}};
}

std::string AccessProblem(const std::string& path, bool write) {
    if (access(path.c_str(), write ? R_OK | W_OK : R_OK) != 0) {
        return std::strerror(errno);
    }
    // A file marked read-only stays read-only for a user whom the system lets write anyway (root): the
    // marks are the owner's word that the file must not change.
    struct stat info {};
    // 0222 masks the three write bits. A file with none of them is refused with EACCES's text even
    // when access passed.
    if (write && stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) == 0) {
        return std::strerror(EACCES);
    }
    return {};
}

namespace {

DiskError LastError() {
    int number = errno;
    return {number, std::strerror(number)};
}

} // namespace

int CodeOfDiskError(int number, int otherwise) {
    switch (number) {
    case ENOSPC:
    case EDQUOT:
        return kDiskFull;
    case EIO:
        return kDiskError;
    case EROFS:
        return kReadOnlyDisk;
    default:
        return otherwise;
    }
}

DiskError CreateExclusive(const std::string& path) {
    // O_EXCL makes the call fail with EEXIST when anything is at path, so two creators never both
    // succeed. The descriptor is closed at once because only the empty file is wanted.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return LastError();
    }
    close(fd);
    return {};
}

LinkResult LinkNoReplace(const std::string& from, const std::string& to, DiskError& error) {
    if (link(from.c_str(), to.c_str()) == 0) {
        return LinkResult::Linked;
    }
    if (errno != EEXIST) {
        // Some shares have no hard links; a rename that refuses to replace is just as safe.
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return LinkResult::Linked;
        }
    }
    // errno here comes from link or, after link failed otherwise, from the rename. EEXIST from
    // either means something already stands at `to`.
    if (errno == EEXIST) {
        return LinkResult::Exists;
    }
    error = LastError();
    return LinkResult::Failed;
}

void RemoveFile(const std::string& path) {
    unlink(path.c_str());
}

namespace {

constexpr std::string_view kSiblingMark = ".yeni-";
constexpr std::string_view kJournalEnd = "-journal";
constexpr std::time_t kSharedCreateSeconds = 60;

// Reads a run of digits at pos into number and moves past it; false when there is none or it overflows.
bool ReadNumber(std::string_view text, std::size_t& pos, long long& number) {
    const std::size_t start = pos;
    number = 0;
    // At most 18 digits are taken, and these always fit in a long long. A 19th digit left after
    // them makes the answer false, so a 20-digit pid is refused rather than wrapped.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 18) {
        number = number * 10 + (text[pos++] - '0');
    }
    return pos > start && (pos == text.size() || text[pos] < '0' || text[pos] > '9');
}

// The process number in a name "<base>.yeni-<pid>-<n>" or "<base>.yeni-<pid>-<n>-journal"; 0 for any other.
pid_t CreatorOf(std::string_view name, std::string_view base) {
    // E.g. base "data.db" and name "data.db.yeni-4711-3-journal" give pid 4711, serial 3 and rest
    // "-journal", so the answer is 4711. "data.db.yeni-4711" lacks the dash and serial and answers
    // 0.
    if (!name.starts_with(base) || !name.substr(base.size()).starts_with(kSiblingMark)) {
        return 0;
    }
    std::size_t pos = base.size() + kSiblingMark.size();
    long long pid = 0;
    long long serial = 0;
    if (!ReadNumber(name, pos, pid) || pos >= name.size() || name[pos++] != '-' || !ReadNumber(name, pos, serial)) {
        return 0;
    }
    std::string_view rest = name.substr(pos);
    if (!rest.empty() && rest != kJournalEnd) {
        return 0;
    }
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

bool Runs(pid_t pid) {
    // Only ESRCH proves the process gone. EPERM means it exists under another user, so its files
    // stay.
    return kill(pid, 0) == 0 || errno != ESRCH;
}

bool FirstLookAt(const std::string& path) {
    // The set lives as long as the process, so each path is looked at once whatever the number of
    // opens or threads.
    static std::mutex lock;
    static std::set<std::string> seen;
    std::lock_guard guard(lock);
    return seen.insert(path).second;
}

} // namespace

std::string UniqueSiblingName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + std::string(kSiblingMark) + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

void RemoveDeadSiblings(const std::string& path) {
    if (!FirstLookAt(path)) {
        return;
    }
    const std::size_t slash = path.find_last_of('/');
    // E.g. "/x.db" gives folder "/" and base "x.db"; "x.db" with no slash gives folder ".".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(listing)) {
        const pid_t creator = CreatorOf(entry->d_name, base);
        struct stat info {};
        const std::string sibling = folder + "/" + entry->d_name;
        // lstat does not follow links, so only a regular file itself is removed. The age test
        // compares its last modification with now.
        if (creator != 0 && !Runs(creator) && lstat(sibling.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > kSharedCreateSeconds) {
            unlink(sibling.c_str());
        }
    }
    closedir(listing);
}

} // namespace platform::store
