#include "platform/text/locale.h"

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

int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST_F(TurkishLocale, ChangesCaseByTheInstalledPairs) {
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
    EXPECT_GT(CompareNoCase("ÇAM", "cam"), 0);
}

TEST_F(TurkishLocale, LabelsTheStandardButtons) {
    const struct {
        Button button;
        const char* caption;
    } cases[] = {
        {Button::Ok, "&Tamam"},      {Button::Yes, "&Evet"},       {Button::No, "&Hayır"},
        {Button::Abort, "&Durdur"},  {Button::Retry, "D&evam Et"}, {Button::Ignore, "&Yeniden Dene"},
        {Button::Cancel, "&Vazgeç"}, {Button::Help, "Y&ardım"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ButtonCaption(c.button), c.caption);
    }
}

TEST(Locale, AnotherCollationTextReordersTheListedCharacters) {
    InstallCollation("zyx");
    EXPECT_LT(Compare("z", "y"), 0);
    EXPECT_LT(Compare("y", "x"), 0);
    EXPECT_LT(Compare("a", "x"), 0) << "unlisted characters keep their own codes";
    InstallTurkishLocale();
    EXPECT_LT(Compare("x", "z"), 0);
}

TEST(Locale, CasePairsWithAnAsciiLetterAreIgnored) {
    InstallCasePairs("İÇ,iç");
    EXPECT_EQ(Upper("iç"), "IÇ");
    EXPECT_EQ(Lower("İÇ"), "İç");
    InstallTurkishLocale();
}

} // namespace
