#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// The step table of a list's scroll thumb over a text key. The thumb cannot know how many rows stand before
// a row without counting them, so it places a row by the first two characters of its key text among the
// characters the table knows, and a drag to a place looks for the text of that place. A page read from the
// store stays the only cost of either.
class StepTextLocator {
public:
    // The characters the key's texts begin with.
    static constexpr int kUpperLetters = 1;
    static constexpr int kLowerLetters = 2;
    static constexpr int kDigits = 4;

    // caseSensitive: whether the key tells upper from lower case (a key that does not puts "a" with "A").
    void Init(int characters, bool caseSensitive);
    bool CaseSensitive() const { return caseSensitive_; }
    std::size_t Steps() const { return steps_.size(); }

    // Where a key text stands, 0 (before or at the first step) to 1 (at the last), in ascending key order.
    double PlaceOf(std::string_view text) const;
    // The text a place looks for: the inverse of PlaceOf for the texts of two step characters.
    std::string TextAt(double place) const;

private:
    // The last step at or before the character, 0 when it stands before the first.
    std::size_t StepOf(std::string_view character) const;
    std::vector<std::string> steps_; // in the order the key compares them, no two equal
    bool caseSensitive_ = true;
};

} // namespace platform::ui
