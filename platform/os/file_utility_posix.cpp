// File operations on POSIX. None of them may lose the user's data: a target is only ever replaced in one
// step by a complete file.

#include "platform/os/file_utility.h"

#include "platform/os/file_descriptor.h"
#include "platform/os/file_replace.h"
#include "platform/os/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::os {

namespace {

FileResult Ok() {
    return {true, 0, {}};
}

FileResult Failure(int number) {
    return {false, number, std::strerror(number)};
}

FileResult LastFailure() {
    return Failure(errno);
}

bool StatPath(std::string_view path, struct stat& st) {
    return ::stat(ToNative(path).c_str(), &st) == 0;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CopyContents(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        if (!WriteAll(to, buffer, static_cast<std::size_t>(n))) {
            return false;
        }
    }
}

// Writes a complete copy of source beside target under a temporary name and answers that name, or an
// error (the temporary file removed again).
FileResult CopyToTemporary(const std::string& source, const std::string& target, std::string& temporary) {
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) {
        return LastFailure();
    }
    if (S_ISDIR(st.st_mode)) {
        return Failure(EISDIR);
    }
    temporary = target + ".tavlo-XXXXXX";
    FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0) {
        return LastFailure();
    }
    bool done = CopyContents(in.get(), out.get()) && ::fchmod(out.get(), st.st_mode & 07777) == 0;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    done = done && ::futimens(out.get(), times) == 0 && ::fsync(out.get()) == 0;
    int error = errno;
    if (::close(out.release()) != 0 && done) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(temporary.c_str());
        return Failure(error);
    }
    return Ok();
}

FileResult RenameNoReplace(const std::string& from, const std::string& to) {
    // The original file system's rename never replaces an existing name; the backup rotation relies on it.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return Ok();
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return LastFailure();
    }
    // A file system without the no-replace flag: a hard link refuses an existing name as well.
    struct stat st {};
    if (::lstat(from.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            return ::unlink(from.c_str()) == 0 ? Ok() : LastFailure();
        }
        if (errno == EEXIST) {
            return LastFailure();
        }
    }
    // No hard links either: the check and the rename are two steps, the best such a file system allows.
    if (::lstat(to.c_str(), &st) == 0) {
        return Failure(EEXIST);
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? Ok() : LastFailure();
}

// Copies source onto target through a complete temporary copy; replace false refuses an existing target.
FileResult CopyOver(const std::string& source, const std::string& target, bool replace) {
    std::string temporary;
    FileResult copied = CopyToTemporary(source, target, temporary);
    if (!copied.ok) {
        return copied;
    }
    FileResult placed = Ok();
    if (replace) {
        placed = ::rename(temporary.c_str(), target.c_str()) == 0 ? Ok() : LastFailure();
    } else {
        placed = RenameNoReplace(temporary, target);
    }
    if (!placed.ok) {
        ::unlink(temporary.c_str());
    }
    return placed;
}

} // namespace

std::int64_t FileSize(std::string_view path) {
    struct stat st {};
    if (!StatPath(path, st) || S_ISDIR(st.st_mode)) {
        return 0;
    }
    return static_cast<std::int64_t>(st.st_size);
}

bool PathExists(std::string_view path) {
    struct stat st {};
    return StatPath(path, st);
}

bool FileExists(std::string_view path) {
    struct stat st {};
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(std::string_view path) {
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

FileResult CopyFile(std::string_view source, std::string_view target) {
    return CopyOver(ToNative(source), ToNative(target), true);
}

FileResult RenameFile(std::string_view oldPath, std::string_view newPath) {
    return RenameNoReplace(ToNative(oldPath), ToNative(newPath));
}

FileResult MoveFile(std::string_view source, std::string_view target, bool overwrite) {
    std::string from = ToNative(source);
    std::string to = ToNative(target);
    // Within one file system a rename is the whole move, done in one step.
    FileResult renamed =
        overwrite ? (::rename(from.c_str(), to.c_str()) == 0 ? Ok() : LastFailure()) : RenameNoReplace(from, to);
    if (renamed.ok || renamed.errorNumber != EXDEV) {
        return renamed;
    }
    FileResult copied = CopyOver(from, to, overwrite);
    if (!copied.ok) {
        return copied;
    }
    return ::unlink(from.c_str()) == 0 ? Ok() : LastFailure();
}

FileResult RemoveFile(std::string_view path) {
    if (::unlink(ToNative(path).c_str()) == 0 || errno == ENOENT) {
        return Ok();
    }
    return LastFailure();
}

FileResult CreateFolder(std::string_view path) {
    return ::mkdir(ToNative(path).c_str(), 0777) == 0 ? Ok() : LastFailure();
}

// --- staged replacement (file_replace.h) ---

FileResult StageCopyBeside(std::string_view source, std::string_view target, std::string& staged) {
    staged.clear();
    const std::string to = ToNative(target);
    std::string temporary;
    FileResult copied = CopyToTemporary(ToNative(source), to, temporary);
    if (!copied.ok) {
        return copied;
    }
    // A program file keeps the permissions it had (an executable stays executable).
    struct stat old {};
    if (::stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::chmod(temporary.c_str(), old.st_mode & 07777) != 0) {
        FileResult failed = LastFailure();
        ::unlink(temporary.c_str());
        return failed;
    }
    staged = temporary;
    return Ok();
}

FileResult PutStagedInPlace(std::string_view staged, std::string_view target) {
    const std::string to = ToNative(target);
    if (::rename(ToNative(staged).c_str(), to.c_str()) != 0) {
        return LastFailure();
    }
    // The new name itself must reach the disk, or a power cut could bring the old one back.
    const std::size_t slash = to.rfind(kSeparator);
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return Ok();
}

FileResult LinkOrCopy(std::string_view source, std::string_view target) {
    const std::string from = ToNative(source);
    const std::string to = ToNative(target);
    if (::unlink(to.c_str()) != 0 && errno != ENOENT) {
        return LastFailure();
    }
    if (::link(from.c_str(), to.c_str()) == 0) {
        return Ok();
    }
    return CopyOver(from, to, true);
}

FileResult AppendToFile(std::string_view path, std::string_view bytes) {
    FileDescriptor fd(
        ::open(ToNative(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        return LastFailure();
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return LastFailure();
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
        return Failure(EMLINK);
    }
    if (!WriteAll(fd.get(), bytes.data(), bytes.size())) {
        return LastFailure();
    }
    return ::close(fd.release()) == 0 ? Ok() : LastFailure();
}

} // namespace platform::os
