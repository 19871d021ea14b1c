#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// Lengths and cuts of the system's texts count characters (UTF-8 sequences), never bytes.

// The text without its trailing blanks.
std::string Clip(std::string_view s);

// Number of characters; a stray byte of a broken sequence counts as one.
std::size_t CharCount(std::string_view s);

// The first n characters; never splits a UTF-8 sequence.
std::string CutChars(std::string_view s, std::size_t n);

// Decodes the character at pos and moves pos past it. A broken sequence yields U+FFFD and moves one byte.
char32_t NextChar(std::string_view s, std::size_t& pos);

// Appends the UTF-8 form of ch.
void AppendUtf8(std::string& out, char32_t ch);

// True when every byte belongs to a well-formed UTF-8 sequence.
bool IsUtf8(std::string_view s);

} // namespace platform::text
