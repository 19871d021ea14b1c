#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// The settings file and the monthly log keep the Turkish Windows code page on disk; inside, every text is UTF-8.

// Windows-1254 bytes to UTF-8. The seven codes the code page leaves unassigned come out as the C1 control
// characters of the same number, as Windows converts them, so that every byte survives a round trip.
std::string FromCp1254(std::string_view bytes);

// UTF-8 to Windows-1254 bytes. A character the code page cannot hold, or a broken UTF-8 sequence, becomes '?'.
std::string ToCp1254(std::string_view utf8);

// The Windows-1254 code of one Unicode character, or -1 when the code page has none for it.
int Cp1254Code(char32_t ch);

// The Unicode character of one Windows-1254 code (the C1 control character for the unassigned codes).
char32_t Cp1254Char(unsigned char code);

} // namespace platform::text
