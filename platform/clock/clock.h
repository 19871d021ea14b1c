#pragma once

#include <cstdint>
#include <ctime>

namespace platform::clock {

// Dates cross the layers as day numbers: day 4 is 1 January 1801, one more per day; 0 is "no date".
// Times are hundredths of a second since midnight plus one; 0 is "no time", 1 is midnight.

int32_t Today();    // the local date now
int32_t ClockNow(); // the local time now

// Day number of a calendar date, 0 when the date is not a valid one from 1 January 1801 on.
int32_t DayNumber(int year, int month, int day);

// Calendar date of a day number; 0 (or any number below 4) gives year, month and day 0.
void SplitDay(int32_t day, int& year, int& month, int& dayOfMonth);

// Time number of a time of day, 0 when a part is out of range.
int32_t TimeNumber(int hours, int minutes, int seconds, int hundredths);

// Parts of a time number; 0 gives all parts 0.
void SplitTime(int32_t time, int& hours, int& minutes, int& seconds, int& hundredths);

// Local date and time of a file-system or system time.
int32_t DayFromTimeT(std::time_t t);
int32_t TimeFromTimeT(std::time_t t);

} // namespace platform::clock
