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
// system returns them. Entries that are hidden, system or folders are listed only when the filter
// shares one of their bits; every other entry is always listed.
void ListDirectory(std::vector<DirectoryEntry>& queue, std::string_view pathWithPattern, std::uint8_t attributeFilter);

} // namespace platform::os
