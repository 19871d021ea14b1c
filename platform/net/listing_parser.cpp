/*
 * Turns the text of an FTP directory listing into DirListingEntry values. ParseListing cuts the
 * text into rows, strips a trailing CR and skips blank rows. It hands each row either to the MLSD
 * reader or to ReadListRow, which tells a Unix ls row from a DOS/IIS row by its first token. Each
 * row reader answers entry, skip or bad, and the first bad row ends the parse with no entries.
 * Every name keeps its raw bytes beside a UTF-8 text.
 */
#include "platform/net/listing_parser.h"

#include "platform/clock/clock.h"
#include "platform/text/cp1254.h"

#include <array>
#include <optional>

namespace platform::net {

namespace {

// end lets a reader find the name that follows a token without scanning the row again.
struct Token {
    std::string_view text;
    std::size_t end; // offset in the row just after the token
};

// Only spaces separate tokens, and a run of them counts as one. Tokens are never empty. Splitting
// stops after maxTokens, so a name with spaces further on stays untouched; "a  b c" with a maximum
// of 2 gives "a" (end 1) and "b" (end 4).
std::vector<Token> Tokens(std::string_view row, std::size_t maxTokens) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (tokens.size() < maxTokens) {
        while (pos < row.size() && row[pos] == ' ') {
            ++pos;
        }
        if (pos == row.size()) {
            break;
        }
        const std::size_t start = pos;
        while (pos < row.size() && row[pos] != ' ') {
            ++pos;
        }
        tokens.push_back({row.substr(start, pos - start), pos});
    }
    return tokens;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view s) {
    // Empty is not a number, so a missing field can never pass as one.
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// A number of at most maxDigits digits (so that it fits); nothing else.
std::optional<std::int64_t> Number(std::string_view s, std::size_t maxDigits = 18) {
    // With at most 18 digits the value stays below 10^18, under the int64 maximum, so the loop
    // cannot overflow. Leading zeros are accepted: "0123" gives 123.
    if (!AllDigits(s) || s.size() > maxDigits) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : s) {
        value = value * 10 + (c - '0');
    }
    return value;
}

int Int(std::string_view digits) {
    // -1 stands for anything that is not 1 to 9 digits; nine digits always fit an int. The callers
    // range-check the result or let the clock functions judge it.
    return static_cast<int>(Number(digits, 9).value_or(-1));
}

char Lower(char c) {
    // ASCII only: other bytes compare as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Returns 1 to 12 for a three-letter English abbreviation in any case, and 0 otherwise. Lengths
// must match, so "June" gives 0.
int MonthOf(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (EqualsNoCase(name, kMonths[i])) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// Rejects stray continuation bytes, the lead bytes C0, C1 and F5 to FF, truncated sequences and
// bad follow bytes.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t follow = 0;
        if (c < 0x80) {
            follow = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
        } else {
            return false;
        }
        // The sequence would need bytes past the end: a three-byte lead at index 0 of a two-byte
        // string gives 0 + 2 >= 2.
        if (follow > 0 && i + follow >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        // Overlong three- and four-byte forms and code points beyond U+10FFFF or in the surrogate range.
        if (follow == 2) {
            const auto c1 = static_cast<unsigned char>(s[i + 1]);
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) {
                return false;
            }
        } else if (follow == 3) {
            const auto c1 = static_cast<unsigned char>(s[i + 1]);
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) {
                return false;
            }
        }
        i += follow + 1;
    }
    return true;
}

std::string NameText(std::string_view raw) {
    // NAME is for display; the callers keep RAWNAME for requests, since re-encoding a Windows-1254
    // name would change its bytes.
    return ValidUtf8(raw) ? std::string(raw) : platform::text::FromCp1254(raw);
}

bool IsDotName(std::string_view name) {
    return name == "." || name == "..";
}

// --- machine listing -------------------------------------------------------------------------------------

// "YYYYMMDDHHMMSS" with optional ".sss".
bool ReadModify(std::string_view value, DirListingEntry& entry) {
    // Digits 0-3 are the year, 4-5 the month, 6-7 the day, then hours, minutes and seconds in
    // pairs. A fraction after the dot must be digits but is dropped, and a bare trailing dot
    // fails. When no dot is found, npos makes whole the entire value.
    const std::size_t dot = value.find('.');
    const std::string_view whole = value.substr(0, dot);
    if (whole.size() != 14 || !AllDigits(whole)) {
        return false;
    }
    if (dot != std::string_view::npos && !AllDigits(value.substr(dot + 1))) {
        return false;
    }
    entry.DATE = platform::clock::DayNumber(Int(whole.substr(0, 4)), Int(whole.substr(4, 2)), Int(whole.substr(6, 2)));
    entry.TIME =
        platform::clock::TimeNumber(Int(whole.substr(8, 2)), Int(whole.substr(10, 2)), Int(whole.substr(12, 2)), 0);
    // A zero from either clock function marks an impossible date or time, and that makes the row
    // bad.
    return entry.DATE != 0 && entry.TIME != 0;
}

enum class RowResult { Entry, NoEntry, Bad };

RowResult ReadMlsdRow(std::string_view row, DirListingEntry& entry) {
    // The first space ends the facts, so a name may itself contain spaces. A row with no space, or
    // with nothing after it, has no name.
    const std::size_t space = row.find(' ');
    if (space == std::string_view::npos || space + 1 == row.size()) {
        return RowResult::Bad;
    }
    std::string_view facts = row.substr(0, space);
    const std::string_view name = row.substr(space + 1);
    // Every fact must end in ';'. Without this, the last find would return npos, npos + 1 wraps to
    // 0, and remove_prefix(0) would loop forever.
    if (!facts.empty() && facts.back() != ';') {
        return RowResult::Bad;
    }
    std::string_view type;
    while (!facts.empty()) {
        const std::size_t semicolon = facts.find(';');
        const std::string_view fact = facts.substr(0, semicolon);
        facts.remove_prefix(semicolon + 1);
        const std::size_t equals = fact.find('=');
        // An empty fact (";;") or a fact without a key is bad.
        if (equals == std::string_view::npos || equals == 0) {
            return RowResult::Bad;
        }
        const std::string_view key = fact.substr(0, equals);
        const std::string_view value = fact.substr(equals + 1);
        // Unknown facts such as perm or unique are ignored. A repeated fact overwrites the earlier
        // one.
        if (EqualsNoCase(key, "type")) {
            type = value;
        } else if (EqualsNoCase(key, "size")) {
            const std::optional<std::int64_t> size = Number(value);
            if (!size) {
                return RowResult::Bad;
            }
            entry.SIZE = *size;
        } else if (EqualsNoCase(key, "modify") && !ReadModify(value, entry)) {
            return RowResult::Bad;
        }
    }
    // cdir and pdir name the listed folder and its parent, not entries in it.
    if (EqualsNoCase(type, "cdir") || EqualsNoCase(type, "pdir")) {
        return RowResult::NoEntry;
    }
    if (EqualsNoCase(type, "dir")) {
        entry.ATTRIB = kAttribFolder;
    } else if (!EqualsNoCase(type, "file")) {
        // A row with no type fact at all is bad. A type other than file or dir is only skipped.
        return type.empty() ? RowResult::Bad : RowResult::NoEntry; // links, devices: nothing to fetch
    }
    entry.NAME = NameText(name);
    entry.RAWNAME = std::string(name);
    return IsDotName(entry.NAME) ? RowResult::NoEntry : RowResult::Entry;
}

// --- Unix rows -------------------------------------------------------------------------------------------

bool LooksLikeUnixMode(std::string_view token) {
    // A type letter followed by nine permission characters; anything past the tenth character,
    // such as an ACL '+', is not checked. "drwxr-xr-x" passes, while "total" fails on its length.
    if (token.size() < 10) {
        return false;
    }
    if (std::string_view("-dlbcps").find(token[0]) == std::string_view::npos) {
        return false;
    }
    for (std::size_t i = 1; i < 10; ++i) {
        if (std::string_view("rwxsStTl-").find(token[i]) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// "hh:mm" into hours and minutes.
bool ReadClock(std::string_view text, int& hours, int& minutes) {
    // One or two hour digits and exactly two minute digits: "9:05" passes, while "09:5" and
    // "123:45" fail.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() - colon - 1 != 2) {
        return false;
    }
    hours = Int(text.substr(0, colon));
    minutes = Int(text.substr(colon + 1));
    return hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60;
}

bool ReadUnixDate(const std::vector<Token>& t, std::size_t month, std::int32_t today, DirListingEntry& entry) {
    // t[month] is the month, t[month + 1] the day and t[month + 2] the time or the year. A day
    // longer than two characters becomes -1.
    const int day = t[month + 1].text.size() <= 2 ? Int(t[month + 1].text) : -1;
    const std::string_view last = t[month + 2].text;
    int hours = 0;
    int minutes = 0;
    if (ReadClock(last, hours, minutes)) {
        int year = 0;
        int todayMonth = 0;
        int todayDay = 0;
        platform::clock::SplitDay(today, year, todayMonth, todayDay);
        entry.DATE = platform::clock::DayNumber(year, MonthOf(t[month].text), day);
        // ls leaves the year out for the last six months; a date ahead of today is last year's.
        if (entry.DATE > today + 1 || (entry.DATE == 0 && MonthOf(t[month].text) == 2 && day == 29)) {
            entry.DATE = platform::clock::DayNumber(year - 1, MonthOf(t[month].text), day);
        }
        entry.TIME = platform::clock::TimeNumber(hours, minutes, 0, 0);
    } else if (last.size() == 4 && AllDigits(last)) {
        entry.DATE = platform::clock::DayNumber(Int(last), MonthOf(t[month].text), day);
        entry.TIME = 0;
    } else {
        return false;
    }
    // An impossible day, such as Feb 30 or -1, leaves DATE at 0 and makes the row bad.
    return entry.DATE != 0;
}

RowResult ReadUnixRow(std::string_view row, std::int32_t today, DirListingEntry& entry) {
    // mode, links, owner, group, size, month, day, time or year: the owner or the group may be missing, so
    // the size is found as the number in front of the month.
    const std::vector<Token> t = Tokens(row, 9);
    std::size_t month = 0;
    // The search starts at token 2, so the size candidate t[i - 1] can never be the mode token. It
    // needs day and time tokens after i, and the first match wins.
    for (std::size_t i = 2; i + 2 < t.size() && month == 0; ++i) {
        if (MonthOf(t[i].text) != 0 && AllDigits(t[i - 1].text) && AllDigits(t[i + 1].text)) {
            month = i;
        }
    }
    // Nothing follows the time or year, so the row has no name.
    if (month == 0 || t[month + 2].end >= row.size()) {
        return RowResult::Bad;
    }
    const std::optional<std::int64_t> size = Number(t[month - 1].text);
    if (!size || !ReadUnixDate(t, month, today, entry)) {
        return RowResult::Bad;
    }
    // Exactly one separator is skipped, so any further leading spaces stay part of the name.
    std::string_view name = row.substr(t[month + 2].end + 1);
    const char kind = row[0];
    if (kind == 'l') {
        // For a link, only the part before the first " -> " is the name; the target is dropped.
        const std::size_t arrow = name.find(" -> ");
        if (arrow != std::string_view::npos) {
            name = name.substr(0, arrow);
        }
    }
    if (name.empty()) {
        return RowResult::Bad;
    }
    // Checked after the empty-name test, so a device row without a name still counts as bad.
    if (kind != '-' && kind != 'd' && kind != 'l') {
        return RowResult::NoEntry; // devices, pipes, sockets
    }
    entry.NAME = NameText(name);
    entry.RAWNAME = std::string(name);
    entry.ATTRIB = kind == 'd' ? kAttribFolder : 0;
    // Folders get size 0; files and links keep the listed size.
    entry.SIZE = kind == 'd' ? 0 : *size;
    return IsDotName(entry.NAME) ? RowResult::NoEntry : RowResult::Entry;
}

// --- DOS / IIS rows --------------------------------------------------------------------------------------

// "MM-DD-YY" or "MM-DD-YYYY", "-" or "/" between the parts.
bool ReadDosDate(std::string_view text, std::int32_t& date) {
    // The size test comes first, so text[2] and text[5] always exist.
    if ((text.size() != 8 && text.size() != 10) || text[2] != text[5] || (text[2] != '-' && text[2] != '/')) {
        return false;
    }
    const std::string_view yearText = text.substr(6);
    if (!AllDigits(text.substr(0, 2)) || !AllDigits(text.substr(3, 2)) || !AllDigits(yearText)) {
        return false;
    }
    int year = Int(yearText);
    if (yearText.size() == 2) {
        // A two-digit year 69 becomes 2069, and 70 becomes 1970.
        year += year < 70 ? 2000 : 1900;
    }
    date = platform::clock::DayNumber(year, Int(text.substr(0, 2)), Int(text.substr(3, 2)));
    return date != 0;
}

// "hh:mm" on the 24-hour clock, or "hh:mmAM" / "hh:mmPM" (the half-day may also stand as its own token).
bool ReadDosTime(std::string_view text, std::string_view half, std::int32_t& time) {
    // A suffix glued to the time wins over a separate half-day token. The 12-hour conversion gives
    // "12:30AM" 00:30, "12:30PM" 12:30 and "01:15PM" 13:15.
    if (text.size() > 2) {
        const std::string_view tail = text.substr(text.size() - 2);
        if (EqualsNoCase(tail, "AM") || EqualsNoCase(tail, "PM")) {
            half = tail;
            text.remove_suffix(2);
        }
    }
    int hours = 0;
    int minutes = 0;
    if (!ReadClock(text, hours, minutes)) {
        return false;
    }
    if (!half.empty()) {
        if (hours < 1 || hours > 12) {
            return false;
        }
        hours = (hours % 12) + (EqualsNoCase(half, "PM") ? 12 : 0);
    }
    time = platform::clock::TimeNumber(hours, minutes, 0, 0);
    return time != 0;
}

RowResult ReadDosRow(std::string_view row, DirListingEntry& entry) {
    // Columns are date, time, then size or <DIR>, then the name. Asking for four tokens guarantees
    // a name token exists.
    std::vector<Token> t = Tokens(row, 4);
    if (t.size() < 4 || !ReadDosDate(t[0].text, entry.DATE)) {
        return RowResult::Bad;
    }
    std::string_view half;
    std::size_t next = 2;
    // A separate AM/PM token moves the size to index 3. The row is cut again into five tokens so
    // that the name starts after the right token.
    if (EqualsNoCase(t[2].text, "AM") || EqualsNoCase(t[2].text, "PM")) {
        half = t[2].text;
        t = Tokens(row, 5);
        next = 3;
        if (t.size() < 5) {
            return RowResult::Bad;
        }
    }
    if (!ReadDosTime(t[1].text, half, entry.TIME)) {
        return RowResult::Bad;
    }
    if (EqualsNoCase(t[next].text, "<DIR>")) {
        entry.ATTRIB = kAttribFolder;
    } else {
        const std::optional<std::int64_t> size = Number(t[next].text);
        if (!size) {
            return RowResult::Bad;
        }
        entry.SIZE = *size;
    }
    // The name runs from the first non-space after the size to the row end, keeping inner and
    // trailing spaces.
    std::size_t start = t[next].end;
    while (start < row.size() && row[start] == ' ') {
        ++start;
    }
    entry.NAME = NameText(row.substr(start));
    entry.RAWNAME = std::string(row.substr(start));
    if (entry.NAME.empty()) {
        return RowResult::Bad;
    }
    return IsDotName(entry.NAME) ? RowResult::NoEntry : RowResult::Entry;
}

RowResult ReadListRow(std::string_view row, std::int32_t today, DirListingEntry& entry) {
    const std::vector<Token> first = Tokens(row, 2);
    // "total N" is skipped only when exactly those two tokens make up the whole row.
    if (first.size() == 2 && first[0].text == "total" && AllDigits(first[1].text) && first[1].end == row.size()) {
        return RowResult::NoEntry;
    }
    if (!first.empty() && LooksLikeUnixMode(first[0].text)) {
        return ReadUnixRow(row, today, entry);
    }
    // Tokens are never empty, so text[0] exists.
    if (!first.empty() && IsDigit(first[0].text[0])) {
        return ReadDosRow(row, entry);
    }
    return RowResult::Bad;
}

} // namespace

ListingResult ParseListing(std::string_view text, ListingForm form, std::int32_t today) {
    ListingResult result;
    while (!text.empty()) {
        // When no '\n' is left, the row is the rest of the text and remove_prefix empties it,
        // which ends the loop.
        const std::size_t lineEnd = text.find('\n');
        std::string_view row = text.substr(0, lineEnd);
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        // Rows ending in CR LF lose the CR; a CR elsewhere in the row stays.
        if (!row.empty() && row.back() == '\r') {
            row.remove_suffix(1);
        }
        // Only spaces count as blank; a row of tabs goes to the readers.
        if (row.find_first_not_of(' ') == std::string_view::npos) {
            continue;
        }
        DirListingEntry entry;
        const RowResult read = form == ListingForm::Mlsd ? ReadMlsdRow(row, entry) : ReadListRow(row, today, entry);
        // One unreadable row fails everything. ok stays false and the entries read so far are
        // dropped.
        if (read == RowResult::Bad) {
            result.badRow = std::string(row);
            result.entries.clear();
            return result;
        }
        if (read == RowResult::Entry) {
            result.entries.push_back(std::move(entry));
        }
    }
    result.ok = true;
    return result;
}

} // namespace platform::net
