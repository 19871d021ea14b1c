/*
 * Owns one POSIX descriptor and closes it on destruction; ownership only moves, and -1 marks an
 * empty owner.
 */
#pragma once

// An open POSIX file descriptor, closed with its owner.

#include <unistd.h>
#include <utility>

namespace platform::os {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        // The old descriptor goes to a temporary that closes it on return; on a self-move that
        // temporary gets -1 and the descriptor stays.
        FileDescriptor closing(std::exchange(fd_, other.release()));
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

} // namespace platform::os
