/*
 * Checks text handling under the installed locale: case pairs for Upper and Lower, the collation
 * order of Compare, the padding of shorter texts with blanks, the caseless forms and the standard
 * button captions. The fixture installs the Turkish locale before each of its tests. The two
 * Locale tests install another collation or another set of case pairs and put the Turkish locale
 * back before they end. ByFirstDifference rebuilds the expected answer one character at a time, so
 * the whole-text comparisons can be checked against it over every pair of many generated texts.
 */
#include "platform/text/locale.h"

#include "platform/text/chars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace platform::text;

class TurkishLocale : public ::testing::Test {
protected:
    void SetUp() override { InstallTurkishLocale(); }
};

// Reduces a comparison result to -1, 0 or 1, for example -7 to -1, so the tests check only its
// direction.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST_F(TurkishLocale, ChangesCaseByTheInstalledPairs) {
    // Dotless ı and dotted İ have no installed pair and stay as they are, while plain i pairs with
    // I, so IŞIK lowers to işik.
    const struct {
        const char* text;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"çiğdem", "ÇIĞDEM", "çiğdem"},
        {"IŞIK", "IŞIK", "işik"},
        {"ı", "ı", "ı"},
        {"İ", "İ", "İ"},
        {"i", "I", "i"},
        {"öüşç", "ÖÜŞÇ", "öüşç"},
        {"ÖÜŞÇĞ", "ÖÜŞÇĞ", "öüşçğ"},
        {"é É", "é É", "é É"}, // no pair installed for these
        {"Abc 123 _[", "ABC 123 _[", "abc 123 _["},
        {"a\xC3z", "A\xC3Z", "a\xC3z"}, // a broken byte passes through unchanged
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Upper(c.text), c.upper) << c.text;
        EXPECT_EQ(Lower(c.text), c.lower) << c.text;
    }
}

TEST_F(TurkishLocale, SortsByTheCollationOrder) {
    // Expected order: digits before letters, capital directly before small, the Turkish letters after
    // their Latin neighbours, and the codes 91-96 between the small j and the capital K. The letters after u
    // take the codes of the Turkish and late letters, so "{" (123) lands between u and Ü.
    const std::vector<std::string> expected = {
        "0", "9", "A", "a", "B", "b", "C", "c", "Ç",  "ç", "D", "d", "G", "g", "Ğ", "ğ",
        "H", "I", "ı", "İ", "i", "J", "j", "[", "\\", "]", "^", "_", "`", "K", "k", "O",
        "o", "Ö", "ö", "S", "s", "Ş", "ş", "U", "u",  "{", "Ü", "ü", "V", "v", "Z", "z",
    };
    // Reversing and rotating by 17 scrambles the expected list, so only Compare can bring back its
    // order.
    std::vector<std::string> shuffled(expected.rbegin(), expected.rend());
    std::rotate(shuffled.begin(), shuffled.begin() + 17, shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(),
              [](const std::string& a, const std::string& b) { return Compare(a, b) < 0; });
    EXPECT_EQ(shuffled, expected);
}

TEST_F(TurkishLocale, ComparesWordsAsPaddedWithBlanks) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Ulus", "Üzüm", -1}, {"uzun", "Üzüm", -1}, {"Üzüm", "Vapur", -1}, {"cevap", "Çay", -1},
        {"Çay", "Dere", -1},  {"Ali", "ali", -1},   {"abc", "abc   ", 0},  {"a", "a!", -1},
        {"a", "a\x01", 1},    {"", " ", 0},         {"Ab", "a", -1},       {"\u4E2D", "\u56FD", -1},
        {"\u4E2D", "z", 1},
    };
    // Each case is checked both ways round. The shorter text reads as padded with blanks: "a"
    // against "a!" compares a blank with "!" (32 before 33) and comes first, and against "a\x01"
    // it comes after, since 1 is below the blank.
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(Compare(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(Compare(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    }
}

TEST_F(TurkishLocale, ComparesWithoutCaseUnderTheSamePairs) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"çiğdem", "ÇIĞDEM", true}, {"Şişli", "ŞIŞLI", true}, {"ı", "I", false},  {"i", "İ", false},
        {"Firma ", "FIRMA", true},  {"a", "b", false},        {"ÖÜ", "öü", true}, {"é", "É", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
    EXPECT_LT(CompareNoCase("ali", "BEKIR"), 0);
    // ÇAM against cam compares as ÇAM against CAM, and Ç sorts after C.
    EXPECT_GT(CompareNoCase("ÇAM", "cam"), 0);
}

// The characters of a text, each as its own text; a broken byte stands alone.
std::vector<std::string> CharsOf(const std::string& text) {
    std::vector<std::string> out;
    // Each piece is the byte range that one NextChar call consumed, so a broken byte becomes a
    // piece of its own.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        NextChar(text, pos);
        out.push_back(text.substr(start, pos - start));
    }
    return out;
}

// What a comparison of whole texts must answer: the order of the first characters that differ, the shorter
// text read as padded with blanks.
int ByFirstDifference(const std::string& a, const std::string& b, int (*compare)(std::string_view, std::string_view)) {
    const auto ca = CharsOf(a);
    const auto cb = CharsOf(b);
    for (std::size_t i = 0; i < std::max(ca.size(), cb.size()); ++i) {
        // Past its end a text gives a blank, so "ab" against "a" compares "b" with " ".
        const int sign = Sign(compare(i < ca.size() ? ca[i] : " ", i < cb.size() ? cb[i] : " "));
        if (sign != 0) {
            return sign;
        }
    }
    return 0;
}

TEST_F(TurkishLocale, TextsCompareByTheirFirstDifferingCharacter) {
    // One, two, three and four byte characters, one outside the code page, an overlong form and a stray lead
    // byte, so that the two texts' byte positions drift apart ("ı" is two bytes, "I" one) before the
    // difference that decides.
    const std::vector<std::string> pieces = {"a", "A", "i", "I", "ı",      "İ",          "ş",        "Ş",    "z",
                                             " ", "!", "€", "é", "\u4E2D", "\U0001F600", "\xC0\x80", "\xC3", "\x01"};
    // The empty text, each of the 18 pieces and all 324 ordered pairs of pieces give 343 texts,
    // each compared with every other by both functions.
    std::vector<std::string> texts = {""};
    for (const auto& first : pieces) {
        texts.push_back(first);
        for (const auto& second : pieces) {
            texts.push_back(first + second);
        }
    }
    int mismatches = 0;
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            for (auto compare : {&Compare, &CompareNoCase}) {
                // Only the first ten mismatches are reported, keeping the output short, while the
                // count still covers them all.
                if (Sign(compare(a, b)) != ByFirstDifference(a, b, compare) && ++mismatches <= 10) {
                    ADD_FAILURE() << (compare == &Compare ? "Compare" : "CompareNoCase") << "(\"" << a << "\", \"" << b
                                  << "\")";
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(TurkishLocale, AsciiCharactersOutsideTheLettersKeepTheirCodeOrder) {
    auto isLetter = [](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto upper = [](int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    // For all 128 by 128 ASCII pairs: characters that are not letters compare by code, two letters
    // are caseless-equal only when their capitals match, and CompareNoCase orders every pair the
    // way Compare orders its capitals.
    for (int c = 0; c < 0x80; ++c) {
        for (int d = 0; d < 0x80; ++d) {
            const std::string a(1, static_cast<char>(c));
            const std::string b(1, static_cast<char>(d));
            if (!isLetter(c) && !isLetter(d)) {
                EXPECT_EQ(Sign(Compare(a, b)), Sign(c - d)) << c << " / " << d;
            }
            if (isLetter(c) && isLetter(d)) {
                EXPECT_EQ(CompareNoCase(a, b) == 0, upper(c) == upper(d)) << c << " / " << d;
            }
            const std::string ua(1, static_cast<char>(upper(c)));
            const std::string ub(1, static_cast<char>(upper(d)));
            EXPECT_EQ(Sign(CompareNoCase(a, b)), Sign(Compare(ua, ub))) << c << " / " << d;
        }
    }
}

TEST_F(TurkishLocale, LabelsTheStandardButtons) {
    const std::vector<std::string> captions = {"&Tamam",    "&Evet",         "&Hayır",  "&Durdur",
                                               "D&evam Et", "&Yeniden Dene", "&Vazgeç", "Y&ardım"};
    // kStandardButtons must equal the eight captions, and the index just past them gives an empty
    // caption.
    ASSERT_EQ(captions.size(), kStandardButtons);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(StandardButtonCaption(i), captions[i]) << i;
    }
    EXPECT_EQ(StandardButtonCaption(kStandardButtons), "") << "past the last button";
}

TEST(Locale, AnotherCollationTextReordersTheListedCharacters) {
    InstallCollation("zyx");
    EXPECT_LT(Compare("z", "y"), 0);
    EXPECT_LT(Compare("y", "x"), 0);
    EXPECT_LT(Compare("a", "x"), 0) << "unlisted characters keep their own codes";
    // CompareNoCase works on capitals, and Z and Y are not in the installed text, so they keep
    // code order (90 after 89); once "ZYX" is installed below, the capitals follow the text.
    EXPECT_GT(CompareNoCase("z", "y"), 0) << "compared as Z and Y, which are not listed";
    InstallCollation("ZYX");
    EXPECT_LT(CompareNoCase("z", "y"), 0);
    EXPECT_LT(CompareNoCase("Ya", "xa"), 0);
    InstallTurkishLocale();
    EXPECT_LT(Compare("x", "z"), 0);
    EXPECT_LT(CompareNoCase("x", "Z"), 0);
}

TEST(Locale, CasePairsWithAnAsciiLetterAreIgnored) {
    // The pair İ/i holds an ASCII letter and is ignored, so i still pairs with I; the pair ş/Ş is
    // not in this set, so it stays unpaired until the Turkish locale is installed again.
    InstallCasePairs("İÇ,iç");
    EXPECT_EQ(Upper("iç"), "IÇ");
    EXPECT_EQ(Lower("İÇ"), "İç");
    EXPECT_TRUE(EqualNoCase("iç", "IÇ"));
    EXPECT_FALSE(EqualNoCase("ş", "Ş")) << "no longer paired";
    InstallTurkishLocale();
    EXPECT_TRUE(EqualNoCase("ş", "Ş"));
}

} // namespace
