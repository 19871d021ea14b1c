#include "updater/conversation_text.h"

#include "platform/text/chars.h"

namespace updater {

namespace {

// Drops `count` characters from the end by stepping back over whole UTF-8 sequences, so a full text sheds
// the few characters of a new line without being read from its start. Answers false, changing nothing,
// where the end is not well-formed UTF-8 (a server's reply may hold anything): counting from the start is
// then the only count that agrees with CharCount.
bool DropFromEnd(std::string& text, std::size_t count) {
    std::size_t end = text.size();
    for (; count > 0 && end > 0; --count) {
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const auto lead = static_cast<unsigned char>(text[start]);
        const std::size_t length = lead < 0x80             ? 1
                                   : (lead & 0xE0) == 0xC0 ? 2
                                   : (lead & 0xF0) == 0xE0 ? 3
                                   : (lead & 0xF8) == 0xF0 ? 4
                                                           : 0;
        if (length != end - start) {
            return false;
        }
        end = start;
    }
    text.resize(end);
    return true;
}

} // namespace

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
        if (!DropFromEnd(text_, chars_ - limit)) {
            text_ = platform::text::CutChars(text_, limit);
        }
        chars_ = limit;
    }
}

} // namespace updater
