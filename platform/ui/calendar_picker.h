#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {

// A month calendar to pick a day. Dates are the system's day numbers (0 none: the picker starts at today).
class CalendarPicker {
public:
    int RESPONSE = 0;         // 1 a day was chosen, 2 cancelled
    int32_t SELECTEDDATE = 0; // the chosen day
    int SELECTONCLOSE = 0;    // 1: leaving by the window's close box takes the highlighted day too

    // Shows the picker modally; answers RESPONSE. The cancel button always keeps the old date.
    int Ask(std::string_view title, int32_t date);
};

// Asks for a folder, starting at the current folder. Answers its full path, or an empty text when the user
// cancels; the current folder is the same after the call.
struct FileSelector {
    static std::string AskFolder(std::string_view title);
};

} // namespace platform::ui
