#pragma once

#include <string_view>

namespace platform::signature {

// Copies the text into the caller's buffer of the given length: at most length - 1 bytes, cut back to the
// start of a UTF-8 sequence rather than through one, always zero-terminated. A length of 0 or less, or no
// buffer, writes nothing.
void WriteAnswer(std::string_view text, char* buffer, int length);

} // namespace platform::signature
