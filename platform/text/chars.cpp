/*
 * Decodes and encodes UTF-8 one character at a time, and builds on that the length, cut and trim
 * that the system's texts count in characters. NextChar is the only decoder; every walk here
 * advances through it, so each function treats broken input the same way: one U+FFFD for each bad
 * byte, moving on one byte.
 */
#include "platform/text/chars.h"

namespace platform::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

// Precondition: pos < s.size(); every caller's loop keeps this before calling.
char32_t NextChar(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t ch = 0;
    char32_t minimum = 0;
    // The lead byte gives the length: 110xxxxx means two bytes, 1110xxxx three and 11110xxx four.
    // Continuation bytes and leads F8 to FF leave length at 0. Example: C3 A7 gives (0x03 << 6) |
    // 0x27 = 0xE7.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, ch = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, ch = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, ch = lead & 0x07, minimum = 0x10000;
    }
    // A sequence cut off by the end of the text also yields the replacement character and moves
    // one byte.
    if (length == 0 || pos + length > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(s[pos + i]);
        if (!IsContinuation(byte)) {
            ++pos;
            return kReplacement;
        }
        ch = (ch << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not characters.
    if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return ch;
}

// The number of bytes, from one to four, is chosen by range. Example: 0x11E gives C4 9E.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

bool IsUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        // A replacement character written out takes three bytes; a broken sequence yields it for one.
        if (NextChar(s, pos) == kReplacement && pos - start != 3) {
            return false;
        }
    }
    return true;
}

std::string Clip(std::string_view s) {
    // Only spaces are trimmed. An empty or all-blank text gives an empty string.
    const auto end = s.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1));
}

std::size_t CharCount(std::string_view s) {
    std::size_t count = 0;
    // Each call to NextChar counts one character, so every bad byte counts as one.
    for (std::size_t pos = 0; pos < s.size(); ++count) {
        NextChar(s, pos);
    }
    return count;
}

std::string CutChars(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    // n = 0 gives an empty string, and an n past the end gives the whole text. Example: "çay" with
    // n = 1 gives its first two bytes.
    for (std::size_t count = 0; count < n && pos < s.size(); ++count) {
        NextChar(s, pos);
    }
    return std::string(s.substr(0, pos));
}

} // namespace platform::text
