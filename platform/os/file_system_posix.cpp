#include "platform/os/file_system.h"

#include "platform/os/paths.h"

#include <array>
#include <cerrno>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace platform::os {

namespace {

// The roots of the kernel's own trees. /dev and /run are memory file systems of the same kind as /tmp, so
// they are told by their place, not by their type.
constexpr std::array<std::string_view, 4> kVirtualRoots{"/proc", "/sys", "/dev", "/run"};

// File-system types that only the kernel fills, wherever they are mounted (a container's /proc, a cgroup
// tree below a mount point of its own).
constexpr std::array<unsigned long, 16> kVirtualTypes{
    0x9fa0UL,     // proc
    0x62656572UL, // sysfs
    0x1cd1UL,     // devpts
    0x27e0ebUL,   // cgroup
    0x63677270UL, // cgroup2
    0x64626720UL, // debugfs
    0x74726163UL, // tracefs
    0x73636673UL, // securityfs
    0xcafe4a11UL, // bpf
    0x6165676cUL, // pstore
    0x62656570UL, // configfs
    0x65735543UL, // fusectl
    0x19800202UL, // mqueue
    0x958458f6UL, // hugetlbfs
    0x42494e4dUL, // binfmt_misc
    0xde5e81e4UL, // efivarfs
};

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == kSeparator) {
        path.pop_back();
    }
    return path;
}

} // namespace

std::optional<FolderIdentity> IdentifyFolder(std::string_view path) {
    struct stat st {};
    if (::stat(ToNative(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    return FolderIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool IsVirtualFileSystem(std::string_view path) {
    const std::string native = WithoutTrailingSeparators(ToNative(path));
    for (std::string_view root : kVirtualRoots) {
        if (native == root) {
            return true;
        }
    }
    struct statfs fs {};
    if (::statfs(native.c_str(), &fs) != 0) {
        return false;
    }
    const auto type = static_cast<unsigned long>(fs.f_type);
    for (unsigned long virtualType : kVirtualTypes) {
        if (type == virtualType) {
            return true;
        }
    }
    return false;
}

std::string DriveRoot(std::string_view /*drive*/) {
    return std::string(1, kSeparator);
}

bool IsAccessDenied(int errorNumber) {
    return errorNumber == EACCES || errorNumber == EPERM;
}

bool IsFileInUse(int errorNumber) {
    return errorNumber == EBUSY || errorNumber == ETXTBSY;
}

} // namespace platform::os
