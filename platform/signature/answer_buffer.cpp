#include "platform/signature/answer_buffer.h"

#include <cstring>

namespace platform::signature {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void WriteAnswer(std::string_view text, char* buffer, int length) {
    if (!buffer || length <= 0)
        return;
    std::size_t count = text.size();
    if (count > static_cast<std::size_t>(length - 1)) {
        count = static_cast<std::size_t>(length - 1);
        // Cutting inside a character would leave half a Turkish letter at the end of the message.
        while (count > 0 && IsContinuationByte(text[count]))
            --count;
    }
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

} // namespace platform::signature
