#include "updater/conversation_text.h"

#include "platform/text/chars.h"

namespace updater {

void ConversationText::Prepend(std::string_view line) {
    text_.insert(0, line);
    chars_ += platform::text::CharCount(line);
    CutTo(kLimit);
}

void ConversationText::Append(std::string_view line) {
    text_ = platform::text::Clip(text_);
    chars_ = platform::text::CharCount(text_);
    text_ += line;
    chars_ += platform::text::CharCount(line);
    CutTo(kLimit);
}

void ConversationText::CutTo(std::size_t limit) {
    if (chars_ > limit) {
        text_ = platform::text::CutChars(text_, limit);
        chars_ = limit;
    }
}

} // namespace updater
