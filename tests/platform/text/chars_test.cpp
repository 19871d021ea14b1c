/*
 * Checks the UTF-8 helpers: clipping trailing blanks, counting and cutting by character instead of
 * byte, and decoding and encoding single code points, including how broken bytes are treated.
 */
#include "platform/text/chars.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::text;

TEST(Chars, ClipRemovesOnlyTrailingBlanks) {
    EXPECT_EQ(Clip("  Firma A   "), "  Firma A");
    EXPECT_EQ(Clip("    "), "");
    EXPECT_EQ(Clip(""), "");
    EXPECT_EQ(Clip("a\t"), "a\t");
}

TEST(Chars, CountsAndCutsCharactersNotBytes) {
    const struct {
        const char* text;
        std::size_t count;
        std::size_t cut;
        const char* expected;
    } cases[] = {
        {"ÇĞİÖŞÜ", 6, 3, "ÇĞİ"}, {"abc", 3, 5, "abc"}, {"aş€\U0001F600z", 5, 4, "aş€\U0001F600"},
        {"", 0, 2, ""},          {"a\xC3", 2, 1, "a"}, // a stray lead byte counts as one character
    };
    // The mixed case holds one- to four-byte characters, so a cut at 4 keeps 1+2+3+4 = 10 bytes; a
    // cut past the end returns the whole text.
    for (const auto& c : cases) {
        EXPECT_EQ(CharCount(c.text), c.count) << c.text;
        EXPECT_EQ(CutChars(c.text, c.cut), c.expected) << c.text;
    }
}

TEST(Chars, CutNeverSplitsASequenceOfABrokenText) {
    const std::string text = "ab\xE2\x82"; // cut-off euro sign at the end
    // The two bytes of the cut-off euro sign count as two stray characters, so the text counts 4
    // and every cut keeps min(n, 4) of them.
    for (std::size_t n = 0; n <= 4; ++n) {
        const std::string cut = CutChars(text, n);
        EXPECT_EQ(CharCount(cut), std::min<std::size_t>(n, 4));
    }
}

TEST(Chars, DecodesAndEncodesEveryLength) {
    for (const char32_t ch : {U'A', U'\u00E7', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
        std::string s;
        AppendUtf8(s, ch);
        std::size_t pos = 0;
        EXPECT_EQ(NextChar(s, pos), ch);
        EXPECT_EQ(pos, s.size());
    }
    std::size_t pos = 0;
    // These bytes would encode a surrogate; NextChar gives U+FFFD and moves on by one byte, so the
    // remaining bytes are read on their own.
    EXPECT_EQ(NextChar("\xED\xA0\x80", pos), U'\uFFFD') << "a surrogate is no character";
    EXPECT_EQ(pos, 1u);
}

} // namespace
