#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/ftp_types.h"

namespace platform::net {

enum class ListingForm {
    Mlsd, // machine listing: facts, "; ", name
    List, // LIST output: Unix (ls -l) or DOS/IIS rows, told apart row by row
};

struct ListingResult {
    bool ok = false;
    std::vector<DirListingEntry> entries; // "." and ".." left out
    std::string badRow;                   // when not ok: the first row that could not be read
};

// Reads a whole listing. Blank rows and the "total N" row of ls are no entries; any other row that cannot
// be read fails the whole listing, so that a server's unknown form never passes as an empty folder.
// today (a day number) places Unix rows without a year: in this year unless that lies more than a day
// ahead, then in the year before. Names are UTF-8; a LIST name that is no valid UTF-8 is read as
// Windows-1254, the code page of the servers that list that way.
ListingResult ParseListing(std::string_view text, ListingForm form, std::int32_t today);

} // namespace platform::net
