#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The day's access code of a text of digits (today's date as yyyymmdd): the remainder of the digits' values,
// one byte each, divided over GF(2) by the generator x^16 + polynomial. It is computed each time and kept
// nowhere.
std::uint16_t DayAccessCode(std::string_view text, std::uint16_t polynomial);
// The same with the deployment's polynomial.
std::uint16_t DayAccessCode(std::string_view text);

// The deployment's access-code polynomial: a 16-bit number, decimal or hexadecimal after "0x"; nothing when
// the setting is missing or no such number.
std::optional<std::uint16_t> AccessCodePolynomial();
