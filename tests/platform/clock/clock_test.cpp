/*
 * Checks the day and time number encodings against fixed values, full round trips and the C
 * library's local time. DayNumber turns a year, month and day into a day count and SplitDay takes
 * it apart again, with 0 meaning no date in both directions. TimeNumber and SplitTime do the same
 * for a time of day in centiseconds. The time_t conversions and the current-clock calls are
 * compared with std::time read on either side.
 */
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using namespace platform::clock;

// The numbering puts 1801-01-01 at 4, so 1801-12-31 is 4 + 364 = 368. 1900 has no Feb 29 because
// Feb 28 is followed directly by Mar 1, while 2000 has one.
TEST(DayNumber, FixedPoints) {
    const struct {
        int y, m, d;
        int32_t day;
    } cases[] = {
        {1801, 1, 1, 4},      {1801, 1, 2, 5},       {1801, 12, 31, 368},     {1802, 1, 1, 369},
        {1900, 2, 28, 36221}, {1900, 3, 1, 36222},   {2000, 2, 29, 72746},    {2000, 3, 1, 72747},
        {1970, 1, 1, 61730},  {2024, 12, 31, 81818}, {9999, 12, 31, 2994626},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
        int y = -1, m = -1, d = -1;
        SplitDay(c.day, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

// The valid range runs from 1801-01-01 to 9999-12-31. A year outside it, month 0 or 13, day 0, or
// a day past the month's end all give 0.
TEST(DayNumber, InvalidDatesGiveNoDate) {
    const struct {
        int y, m, d;
    } cases[] = {{1900, 2, 29}, {2023, 2, 29}, {2100, 2, 29},  {2024, 4, 31}, {2024, 13, 1},
                 {2024, 0, 1},  {2024, 1, 0},  {1800, 12, 31}, {10000, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumber(c.y, c.m, c.d), 0) << c.y << "-" << c.m << "-" << c.d;
    }
    int y = 1, m = 1, d = 1;
    SplitDay(0, y, m, d);
    // All three outputs start at 1, so a sum of 0 after SplitDay(0) shows that the outputs were
    // overwritten.
    EXPECT_EQ(y + m + d, 0);
}

// Walks every day in order, counting up from 1801-01-01 with the test's own leap rule, so any gap
// or repeat in the numbering fails. For each month, the day after its last day must give 0.
TEST(DayNumber, RoundTripsEveryDayFrom1801To2400) {
    int32_t expected = DayNumber(1801, 1, 1);
    for (int y = 1801; y <= 2400; ++y) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        for (int m = 1; m <= 12; ++m) {
            const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            for (int d = 1; d <= days[m - 1]; ++d, ++expected) {
                ASSERT_EQ(DayNumber(y, m, d), expected) << y << "-" << m << "-" << d;
                int sy, sm, sd;
                SplitDay(expected, sy, sm, sd);
                ASSERT_TRUE(sy == y && sm == m && sd == d) << expected;
            }
            EXPECT_EQ(DayNumber(y, m, days[m - 1] + 1), 0);
        }
    }
}

// A time is centiseconds since midnight plus one: 01:00:00.00 is 360000 + 1 = 360001, and
// 23:59:59.99 is 8639999 + 1 = 8640000. This leaves 0 for no time.
TEST(TimeNumber, ComposesAndSplits) {
    const struct {
        int h, m, s, cs;
        int32_t time;
    } cases[] = {{0, 0, 0, 0, 1}, {0, 0, 0, 1, 2}, {0, 0, 1, 0, 101}, {1, 0, 0, 0, 360001}, {23, 59, 59, 99, 8640000}};
    for (const auto& c : cases) {
        EXPECT_EQ(TimeNumber(c.h, c.m, c.s, c.cs), c.time);
        int h = -1, m = -1, s = -1, cs = -1;
        SplitTime(c.time, h, m, s, cs);
        EXPECT_TRUE(h == c.h && m == c.m && s == c.s && cs == c.cs) << c.time;
    }
    EXPECT_EQ(TimeNumber(24, 0, 0, 0), 0);
    EXPECT_EQ(TimeNumber(12, 60, 0, 0), 0);
    EXPECT_EQ(TimeNumber(12, 0, 0, 100), 0);
    int h = 1, m = 1, s = 1, cs = 1;
    SplitTime(0, h, m, s, cs);
    EXPECT_EQ(h + m + s + cs, 0);
}

class LocalTimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        // In the POSIX TZ format the offset is written west-positive, so -3 means three hours
        // ahead of UTC.
        setenv("TZ", "TRT-3", 1); // UTC+3 without daylight saving, as Turkey keeps it
        // tzset makes the C library's local-time functions read the new TZ value.
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(LocalTimeZone, TimeTIsTakenInLocalTime) {
    // 2020-12-31 21:30:15 UTC is 2021-01-01 00:30:15 in Istanbul (UTC+3).
    const std::time_t t = 1609450215;
    // In UTC this instant still falls on 2020-12-31, so getting 2021-01-01 shows the conversion
    // goes through local time.
    EXPECT_EQ(DayFromTimeT(t), DayNumber(2021, 1, 1));
    EXPECT_EQ(TimeFromTimeT(t), TimeNumber(0, 30, 15, 0));
}

TEST(Clock, NowAgreesWithTheSystemClock) {
    const std::time_t before = std::time(nullptr);
    const int32_t today = Today();
    const int32_t now = ClockNow();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(today == DayFromTimeT(before) || today == DayFromTimeT(after));
    EXPECT_GE(now, 1);
    EXPECT_LE(now, 8640000);
    // Skipped when midnight passes between the two readings, because the times would then wrap.
    if (DayFromTimeT(before) == DayFromTimeT(after)) {
        EXPECT_GE(now, TimeFromTimeT(before));
        // time_t holds whole seconds, so the clock may be up to 99 centiseconds past the last
        // second read.
        EXPECT_LE(now, TimeFromTimeT(after) + 99);
    }
}

} // namespace
