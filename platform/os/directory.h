#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::os {

// Attribute bits as a folder listing reports them.
inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrFolder = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;

// One entry of a folder listing. DATE is a day number, TIME hundredths since midnight + 1 (local time).
struct DirectoryEntry {
    std::string NAME;
    std::string SHORTNAME;
    std::int32_t DATE = 0;
    std::int32_t TIME = 0;
    std::int32_t SIZE = 0;
    std::uint8_t ATTRIB = 0;
};

// Appends one entry per name matching the pattern at the end of pathWithPattern, in the order the file
// system returns them; "." and ".." come back like other folders. Entries that are hidden, system or
// folders are listed only when the filter shares one of their bits; every other entry is always listed.
//
// The path may be written with "\" or "/"; without a folder part the current folder is listed. The pattern
// ("*.*", "*.Kvt", "LOG-??.TXT") matches names without regard to case; "*" and "*.*" match every name. A
// folder that is missing or cannot be read lists nothing. Names are UTF-8, as the file system holds them.
//
// Attributes on this platform: folder (a link to a folder counts), hidden (the name begins with "."),
// read-only (the owner may not write), archive (a plain file), system (anything else: devices, pipes,
// sockets, links whose target is gone). SHORTNAME is the name cut to 12 characters (there are no short
// names here). DATE, TIME (whole seconds) and SIZE (low 32 bits) come from the entry's last write, for files;
// folders carry 0 in all three and never read-only: nothing reads them, and the register rebuild lists
// tens of thousands of year folders, which the directory entry's type answers without a stat per folder.
void ListDirectory(std::vector<DirectoryEntry>& queue, std::string_view pathWithPattern, std::uint8_t attributeFilter);

} // namespace platform::os
