#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Dates as the user reads and types them: the short date form of the system's regional settings.
#include <vector>

// One date of each month and weekday with a two-digit day, written in the short form: together they hold
// the longest texts the regional form gives (month and weekday names differ in length).
std::vector<std::string> ShortDateSamples();
// A day number as text; 0 (no date) is blank.
std::string ShortDateText(std::int32_t day);
// The day number of a typed date; 0 for a blank text; nothing when the text is no date of that form. A year
// may be typed with two digits where the form has four, or with four where it has two.
std::optional<std::int32_t> ShortDateDay(std::string_view text);
