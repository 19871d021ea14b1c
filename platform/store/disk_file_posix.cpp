#include "platform/store/disk_file.h"

#include "platform/store/store_error.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::store {

DiskFile InspectFile(const std::string& path) {
    struct stat info {};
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
    if (errno == EEXIST) {
        return LinkResult::Exists;
    }
    error = LastError();
    return LinkResult::Failed;
}

void RemoveFile(const std::string& path) {
    unlink(path.c_str());
}

std::string UniqueSiblingName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".yeni-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

} // namespace platform::store
