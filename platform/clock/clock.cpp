/*
 * Converts calendar dates and times of day into the program's day and time numbers and back, and
 * reads the local clock into them. Dates pass through a day count from 1 March of year 0, shifted
 * by kEpoch so that 1 January 1801 comes out as 4. Times are hundredths since midnight plus one,
 * so 0 stays free for "no time". Out-of-range input gives 0, and splitting 0 gives all-zero parts.
 */
#include "platform/clock/clock.h"

#include <algorithm>
#include <chrono>

namespace platform::clock {

namespace {

constexpr int kFirstYear = 1801;
constexpr int kLastYear = 9999;
constexpr int32_t kHundredthsPerDay = 24 * 60 * 60 * 100;

// Days since 1 March of year 0 in the proleptic Gregorian calendar (the civil-date algorithm on 400-year eras).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, so the leap day falls at
    // the end of a counted year; 1 January 1801 is counted as the eleventh month of 1800.
    y -= m <= 2;
    // Floors the division for negative years, so an era always starts at or before y.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // (153 * mp + 2) / 5 gives the days before month index mp counted from March, because from
    // March the month lengths repeat 31, 30, 31, 30, 31. For May (mp = 2) this is (306 + 2) / 5 =
    // 61 = 31 + 30.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe);
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Year within the era, with the leap days of the 4, 100 and 400 year cycles taken out before
    // dividing by 365.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year, which undoes the shift in DaysFromCivil.
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// Day 4 is 1 January 1801: the count starts on 28 December 1800.
const int64_t kEpoch = DaysFromCivil(kFirstYear, 1, 1) - 4;

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table is indexed by m - 1, so m must already lie in 1..12, as DayNumber checks before it
    // calls this.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

} // namespace

int32_t DayNumber(int year, int month, int day) {
    // The month is checked before DaysInMonth reads the table. 29 February 1900 gives 0, because
    // 1900 is not a leap year.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return 0;
    }
    // 1 January 1801 gives 4, and 2 January 1801 gives 5.
    return static_cast<int32_t>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpoch);
}

void SplitDay(int32_t day, int& year, int& month, int& dayOfMonth) {
    // Numbers 1 to 3 would fall in late December 1800, before the first year the numbering
    // accepts, so they split like 0.
    if (day < 4) {
        year = month = dayOfMonth = 0;
        return;
    }
    CivilFromDays(kEpoch + day, year, month, dayOfMonth);
}

int32_t TimeNumber(int hours, int minutes, int seconds, int hundredths) {
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || hundredths < 0 ||
        hundredths > 99) {
        return 0;
    }
    // 00:00:00.00 gives 1 and 23:59:59.99 gives 8639999 + 1 = 8640000, which is kHundredthsPerDay.
    return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1;
}

void SplitTime(int32_t time, int& hours, int& minutes, int& seconds, int& hundredths) {
    if (time < 1 || time > kHundredthsPerDay) {
        hours = minutes = seconds = hundredths = 0;
        return;
    }
    // Takes off the plus-one offset, so midnight (1) splits into all-zero parts.
    int32_t rest = time - 1;
    hundredths = rest % 100;
    rest /= 100;
    seconds = rest % 60;
    rest /= 60;
    minutes = rest % 60;
    hours = rest / 60;
}

int32_t DayFromTimeT(std::time_t t) {
    const std::tm local = LocalTime(t);
    return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int32_t TimeFromTimeT(std::time_t t) {
    const std::tm local = LocalTime(t);
    // tm_sec can be 60 during a leap second, and TimeNumber would turn that into 0, so it is
    // capped at 59.
    return TimeNumber(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0);
}

int32_t Today() {
    return DayFromTimeT(std::time(nullptr));
}

int32_t ClockNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The part of now beyond the whole second t. Depending on how to_time_t rounds, it can fall
    // outside a second, hence the clamp to 0..99 below.
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(t);
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
    const std::tm local = LocalTime(t);
    return TimeNumber(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                      static_cast<int>(std::clamp<long long>(hundredths, 0, 99)));
}

} // namespace platform::clock
