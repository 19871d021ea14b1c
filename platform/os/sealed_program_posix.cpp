// The module file as bytes that nobody can change: the signature check reads a file that the program's
// owner, or anyone the permissions let write it, could overwrite in place between the check and the start.
// A memory file sealed against writes, growth and shrinking, checked and started itself, closes that gap.

#include "platform/os/process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {

namespace {

bool CopyAll(int from, int to) {
    char buffer[1 << 16];
    off_t offset = 0;
    for (;;) {
        // From the start of the file whatever its position: the check reads the copy from the start too.
        const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        offset += n;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) {
                continue;
            }
            if (w <= 0) {
                return false;
            }
            done += w;
        }
    }
}

// The copy by a descriptor that cannot write, where the system offers one: the seals already refuse every
// write, and a system that refuses to start a file open for writing then starts it.
int ReadOnlyView(int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int readOnly = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (readOnly < 0) {
        return fd;
    }
    ::close(fd);
    return readOnly;
}

} // namespace

std::string OpenProgram::openToOtherWriters() const {
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) {
        return {};
    }
    if ((status.st_mode & S_IWOTH) != 0) {
        return "The file may be written by every user";
    }
    if ((status.st_mode & S_IWGRP) != 0) {
        return "The file may be written by the users of its group";
    }
    return {};
}

OpenProgram OpenProgram::SealedCopy() const {
    if (descriptor_ < 0) {
        return OpenProgram(path_, -1, error_);
    }
    const int copy = ::memfd_create("module", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0) {
        return OpenProgram(path_, -1, std::strerror(errno));
    }
    constexpr int kSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
    if (!CopyAll(descriptor_, copy) || ::fcntl(copy, F_ADD_SEALS, kSeals) != 0) {
        const int error = errno;
        ::close(copy);
        return OpenProgram(path_, -1, std::strerror(error));
    }
    return OpenProgram(path_, ReadOnlyView(copy), {});
}

} // namespace platform::os
