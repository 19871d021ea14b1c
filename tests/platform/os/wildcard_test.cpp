/*
 * Tests NamePattern and EqualNamesNoCase. Both compare without regard to case and only whole
 * names. In a pattern, "*" also matches names without a dot when written "*.*", and "?" takes one
 * UTF-8 character. Matching must stay fast even when a pattern has many stars.
 */
#include "platform/os/wildcard.h"

#include <gtest/gtest.h>

namespace {

using platform::os::EqualNamesNoCase;
using platform::os::NamePattern;

struct PatternCase {
    const char* pattern;
    const char* name;
    bool matches;
};

// "*.*" matches FENTAL, which has no dot, and the empty pattern matches nothing. Matches are
// anchored at both ends, so "exact" does not match "exactly".
TEST(NamePatternTest, MatchesLikeTheOriginalFileSystem) {
    const PatternCase cases[] = {
        {"*.*", "FENTAL", true},
        {"*.*", "a.b.c", true},
        {"*.*", ".", true},
        {"*", "2024", true},
        {"*.Kvt", "MAAS.KVT", true},
        {"*.Kvt", "maas.kvt", true},
        {"*.Kvt", "maas.kvt.bak", false},
        {"*.Kvt", "kvt", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*b", "abab", true},
        {"LOG-*.TXT", "log-202401.txt", true},
        {"", "anything", false},
        {"exact", "EXACT", true},
        {"exact", "exactly", false},
        // Characters, not bytes: "?" takes a whole UTF-8 sequence.
        {"?", "\xC3\x87", true},
        {"??", "\xC3\x87", false},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(NamePattern(c.pattern).Matches(c.name), c.matches) << c.pattern << " ~ " << c.name;
    }
}

// A name of 5000 'a's with eight stars and a final 'b' leaves a huge number of ways to split the
// name, yet the answer must come back false quickly.
TEST(NamePatternTest, ManyStarsStayFast) {
    // A backtracking matcher without care would take exponential time here.
    std::string name(5000, 'a');
    EXPECT_FALSE(NamePattern("*a*a*a*a*a*a*a*a*b").Matches(name));
}

// Trailing spaces are not trimmed, a prefix is not equal, and two empty names are equal.
TEST(EqualNamesNoCaseTest, ComparesWholeNamesWithoutPadding) {
    EXPECT_TRUE(EqualNamesNoCase("FENTAL.EXE", "fental.exe"));
    EXPECT_FALSE(EqualNamesNoCase("FENTAL", "FENTAL "));
    EXPECT_FALSE(EqualNamesNoCase("FENTAL", "FENTA"));
    EXPECT_TRUE(EqualNamesNoCase("", ""));
}

} // namespace
