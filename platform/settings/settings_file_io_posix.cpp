#include "platform/settings/settings_file_io.h"

#include "platform/os/file_descriptor.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::settings::detail {

namespace {

using platform::os::FileDescriptor;

constexpr std::string_view kTemporarySuffix = ".XXXXXX";

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Writable(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool TooLarge(const struct stat& st) {
    return static_cast<std::uint64_t>(st.st_size) > kMaxSettingsFileBytes;
}

// The permissions a new file of this user gets: 0666 less the process's mask.
mode_t UsualMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool IsTemporaryOf(const std::string& name, const std::string& file) {
    if (name.size() != file.size() + kTemporarySuffix.size() || name.compare(0, file.size(), file) != 0 ||
        name[file.size()] != '.') {
        return false;
    }
    for (std::size_t i = file.size() + 1; i < name.size(); ++i) {
        if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || TooLarge(st)) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read stops at the bound too.
        if (bytes.size() > kMaxSettingsFileBytes) {
            return std::nullopt;
        }
    }
    return bytes;
}

bool CanWrite(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        // A link is replaced by the write, and so is another user's file: only this user's own file is
        // written as the system lets this user write it. A link to what is no settings file (a device, a
        // pipe, a huge file) is left as it is, as such a file itself is.
        if (S_ISLNK(st.st_mode)) {
            if (::stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || TooLarge(st))) {
                return false;
            }
        } else if (!S_ISREG(st.st_mode) || TooLarge(st) || (st.st_mode & 0222) == 0 ||
                   (st.st_uid == ::geteuid() && !Writable(path, st))) {
            return false;
        }
    }
    // The folder counts for an existing file too: the new contents arrive by a rename inside it.
    const std::string folder = FolderOf(path);
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && Writable(folder, st);
}

bool ReplaceFile(const std::string& path, const std::string& bytes) {
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    // Only this user's own regular file hands on its permissions; a link or another user's file is replaced
    // by a new file of this user, with the user's usual permissions.
    const bool ownFile = exists && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    std::string temp = path + std::string(kTemporarySuffix);
    const FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0) {
        return false;
    }
    // Held until the rename: a start that clears leftovers sees that this one is still being written.
    ::flock(fd.get(), LOCK_EX | LOCK_NB);
    const bool ok = ::fchmod(fd.get(), ownFile ? (st.st_mode & 07777) : UsualMode()) == 0 &&
                    WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    // rename replaces the entry itself: a link is replaced, never followed.
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void RemoveLeftoverTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string file = NameOf(path);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const int folderFd = ::dirfd(listing);
    for (const dirent* entry = ::readdir(listing); entry != nullptr; entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryOf(name, file)) {
            continue;
        }
        const FileDescriptor leftover(
            ::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat st {};
        if (leftover.get() < 0 || ::fstat(leftover.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || ::flock(leftover.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Still the file just checked: another one renamed to the name meanwhile is left alone.
        struct stat now {};
        if (::fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino) {
            ::unlinkat(folderFd, name.c_str(), 0);
        }
    }
    ::closedir(listing);
}

std::string SettingsFileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    // The whole path: the name alone would not say which folder's file it is.
    std::error_code error;
    const std::string shown = std::filesystem::absolute(path, error).lexically_normal().string();
    if (!S_ISREG(st.st_mode)) {
        return "Ayar dosyası sıradan bir dosya değil; ayarlar okunmayacak ve kaydedilmeyecek:|" + shown;
    }
    if (TooLarge(st)) {
        return "Ayar dosyası " + std::to_string(kMaxSettingsFileBytes / 1024) +
               " KB sınırından büyük; ayarlar okunmayacak ve kaydedilmeyecek:|" + shown;
    }
    return {};
}

} // namespace platform::settings::detail
