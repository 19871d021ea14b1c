#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// The collation order, the case pairs and the button captions are installed once at start and hold for the
// whole program. Every comparison, sort and case change of the system's texts goes through these functions.

// The characters of the text take, in the order given, the ascending Windows-1254 codes of those same
// characters as their sort weights; every other character keeps its own code as its weight.
void InstallCollation(std::string_view utf8);

// "UPPER,lower": the n-th letter before the comma pairs with the n-th after it. A pair is installed only
// when both letters have Windows-1254 codes above 127; A-Z/a-z are always paired.
void InstallCasePairs(std::string_view utf8);

// Comma-separated captions of the standard buttons in their fixed order: OK, Yes, No, Abort, Retry, Ignore,
// Cancel, Help.
void InstallButtonCaptions(std::string_view utf8);

// The three settings above with the system's Turkish texts, in the order collation, case pairs, captions.
void InstallTurkishLocale();

// Negative, zero or positive as a sorts before, with or after b by collation weight; the shorter text counts
// as padded with blanks. Neither allocates, so the record store can use them as key collations.
int Compare(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);

std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
// CompareNoCase answers 0: equal under the case pairs, trailing blanks not counting.
bool EqualNoCase(std::string_view a, std::string_view b);

// One character under the installed pairs (A-Z/a-z only before installation).
char32_t UpperChar(char32_t ch);
char32_t LowerChar(char32_t ch);

inline constexpr std::size_t kStandardButtons = 8;

// The installed caption of the standard button at index (the order above), an ampersand marking the access key
// ("&Tamam"); English captions before installation, an empty text past the last button. The message layer
// names the buttons (platform/messages).
std::string StandardButtonCaption(std::size_t index);

} // namespace platform::text
