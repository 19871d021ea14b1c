#include "platform/text/cp1254.h"

#include <gtest/gtest.h>

namespace {

using platform::text::FromCp1254;
using platform::text::ToCp1254;

struct CodeCase {
    unsigned char code;
    const char* utf8;
};

// The places where Windows-1254 differs from Latin-1, and a few where it agrees.
constexpr CodeCase kCodes[] = {
    {0x41, "A"}, {0x80, "\u20AC"}, {0x8A, "\u0160"}, {0x9F, "\u0178"}, {0xA0, "\u00A0"}, {0xC7, "Ç"},      {0xD0, "Ğ"},
    {0xD6, "Ö"}, {0xDC, "Ü"},      {0xDD, "İ"},      {0xDE, "Ş"},      {0xE7, "ç"},      {0xF0, "ğ"},      {0xFD, "ı"},
    {0xFE, "ş"}, {0xFF, "\u00FF"}, {0x96, "\u2013"}, {0x99, "\u2122"}, {0x81, "\u0081"}, {0x9D, "\u009D"},
};

TEST(Cp1254, ConvertsEachCodeBothWays) {
    for (const auto& c : kCodes) {
        const std::string byte(1, static_cast<char>(c.code));
        EXPECT_EQ(FromCp1254(byte), c.utf8) << "code " << int(c.code);
        EXPECT_EQ(ToCp1254(c.utf8), byte) << "code " << int(c.code);
    }
}

TEST(Cp1254, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int code = 0; code < 256; ++code) {
        all.push_back(static_cast<char>(code));
    }
    EXPECT_EQ(ToCp1254(FromCp1254(all)), all);
}

TEST(Cp1254, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Ð, Ý, Þ, ð, ý and þ are Latin-1 but gave their places to the Turkish letters.
    const struct {
        const char* utf8;
        const char* cp1254;
    } cases[] = {
        {"Ð", "?"},
        {"ý", "?"},
        {"\u4E2D", "?"},
        {"a\U0001F600b", "a?b"},
        {"\xC3", "?"},
        {"x\xE2\x82y", "x??y"},
        {"\xC0\xAF", "??"}, // cut and overlong sequences
        {"şık Ğ", "\xFE\xFDk \xD0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToCp1254(c.utf8), c.cp1254) << c.utf8;
    }
}

} // namespace
