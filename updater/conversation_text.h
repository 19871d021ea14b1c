#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace updater {

// The text of the updater's log field: new lines go in front (newest first), the end and error lines are
// appended after the text clipped of its trailing blanks. It never holds more than its limit of
// characters: a line put in front pushes the oldest text off the end, and an appended line that does not
// fit is cut.
class ConversationText {
public:
    static constexpr std::size_t kLimit = 16384;

    void Prepend(std::string_view line);
    void Append(std::string_view line);
    const std::string& Text() const { return text_; }
    std::size_t Characters() const { return chars_; }

private:
    void CutTo(std::size_t limit);
    std::string text_;
    std::size_t chars_ = 0;
};

} // namespace updater
