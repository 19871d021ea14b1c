#include "platform/text/cp1254.h"

#include "platform/text/chars.h"

#include <array>

namespace platform::text {

namespace {

// Codes 0x80-0x9F; the unassigned ones stand for the C1 control character of the same number.
constexpr std::array<char16_t, 32> kHigh80 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
                                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

// The six places where the upper half differs from Latin-1: the Turkish letters.
struct TurkishLetter {
    unsigned char code;
    char16_t ch;
};
constexpr std::array<TurkishLetter, 6> kTurkish = {
    {{0xD0, 0x011E}, {0xDD, 0x0130}, {0xDE, 0x015E}, {0xF0, 0x011F}, {0xFD, 0x0131}, {0xFE, 0x015F}}};

} // namespace

char32_t Cp1254Char(unsigned char code) {
    if (code < 0x80) {
        return code;
    }
    if (code < 0xA0) {
        return kHigh80[code - 0x80];
    }
    for (const auto& letter : kTurkish) {
        if (letter.code == code) {
            return letter.ch;
        }
    }
    return code;
}

int Cp1254Code(char32_t ch) {
    if (ch < 0x80) {
        return static_cast<int>(ch);
    }
    if (ch >= 0xA0 && ch <= 0xFF) {
        for (const auto& letter : kTurkish) {
            if (letter.code == ch) {
                return -1; // Latin-1 letter whose place the Turkish letter took (Ð, Ý, Þ, ð, ý, þ)
            }
        }
        return static_cast<int>(ch);
    }
    for (const auto& letter : kTurkish) {
        if (letter.ch == ch) {
            return letter.code;
        }
    }
    for (std::size_t i = 0; i < kHigh80.size(); ++i) {
        if (kHigh80[i] == ch) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

std::string FromCp1254(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char byte : bytes) {
        AppendUtf8(out, Cp1254Char(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string ToCp1254(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const int code = Cp1254Code(NextChar(utf8, pos));
        out.push_back(code < 0 ? '?' : static_cast<char>(code));
    }
    return out;
}

} // namespace platform::text
