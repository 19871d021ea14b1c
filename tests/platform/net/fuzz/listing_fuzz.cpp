// libFuzzer target: the listing reader on arbitrary bytes; the first byte picks the form.
#include "platform/net/listing_parser.h"

#include "platform/clock/clock.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto form = (data[0] & 1) != 0 ? platform::net::ListingForm::Mlsd : platform::net::ListingForm::List;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::int32_t today = platform::clock::DayNumber(2024, 3, 10);
    const platform::net::ListingResult result = platform::net::ParseListing(text, form, today);
    if (!result.ok && !result.entries.empty()) {
        std::abort(); // a failed listing hands out nothing
    }
    for (const platform::net::DirListingEntry& entry : result.entries) {
        if (entry.NAME.empty() || entry.NAME == "." || entry.NAME == ".." || entry.SIZE < 0 ||
            (entry.ATTRIB != 0 && entry.ATTRIB != platform::net::kAttribFolder) || entry.DATE < 0 || entry.TIME < 0) {
            std::abort();
        }
        // A listed date is a real one: it reads back into a calendar date.
        int y = 0;
        int m = 0;
        int d = 0;
        platform::clock::SplitDay(entry.DATE, y, m, d);
        if (entry.DATE != 0 && platform::clock::DayNumber(y, m, d) != entry.DATE) {
            std::abort();
        }
    }
    return 0;
}
