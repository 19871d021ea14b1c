#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::os {

// What a walk over a whole file tree needs to know to end: which folder a path really is (links followed),
// and which folders hold no files of anyone's but the kernel's.

// A folder as the file system knows it; two paths of one identity are the same folder (a link, a second
// mount). nullopt when the path is no readable folder.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    bool operator==(const FolderIdentity&) const = default;
};
std::optional<FolderIdentity> IdentifyFolder(std::string_view path);

// True for a folder whose files the kernel makes up (processes, devices, kernel objects): a search for a
// program never finds one there, and some of these trees never end.
bool IsVirtualFileSystem(std::string_view path);

// The folder a drive letter names ("C:"): this platform has one file tree, so every drive is its root.
std::string DriveRoot(std::string_view drive);

// A copy or a create refused for want of the right to the file, or because another program holds it.
bool IsAccessDenied(int errorNumber);
bool IsFileInUse(int errorNumber);

} // namespace platform::os
