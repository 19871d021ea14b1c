/*
 * Computes the day's access code from a text of digits and reads the polynomial for it from the
 * deployment settings; the password window calls both for each check.
 */
#include "console/parameters/day_access_code.h"

#include "platform/settings/deployment.h"
#include "platform/text/chars.h"

#include <charconv>
#include <string>

std::uint16_t DayAccessCode(std::string_view text, std::uint16_t polynomial) {
    const std::string clipped = platform::text::Clip(text);
    const std::uint32_t feedback = std::uint32_t(polynomial) << 8;
    std::uint32_t r = 0;
    for (const char c : clipped) {
        // A digit counts by its value, not its character code.
        r |= (std::uint32_t(static_cast<unsigned char>(c)) - std::uint32_t('0')) & 0xFFu;
        // After each eight shifts the low byte of r is zero, so the OR above appends one byte;
        // non-digits count too, a space as 0xF0. Example: "12" leaves r at 0x10200 and gives
        // 0x0102, since reduction starts only once bit 24 is reached.
        for (int bit = 0; bit < 8; ++bit) {
            r <<= 1;
            if ((r & (1u << 24)) != 0) {
                r ^= feedback;
            }
        }
    }
    return static_cast<std::uint16_t>((r >> 8) & 0xFFFFu);
}

std::uint16_t DayAccessCode(std::string_view text) {
    return DayAccessCode(text, AccessCodePolynomial().value_or(0));
}

std::optional<std::uint16_t> AccessCodePolynomial() {
    std::string_view setting = platform::settings::Deployment().accessCodePolynomial;
    while (!setting.empty() && setting.front() == ' ') {
        setting.remove_prefix(1);
    }
    while (!setting.empty() && setting.back() == ' ') {
        setting.remove_suffix(1);
    }
    int base = 10;
    // "0x" needs at least one digit after it; "0x" alone stays decimal and fails.
    if (setting.size() > 2 && setting[0] == '0' && (setting[1] == 'x' || setting[1] == 'X')) {
        setting.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), value, base);
    // Example: " 0xFF " gives 255; "70000", "-1" or "12a" give nothing.
    if (setting.empty() || error != std::errc() || end != setting.data() + setting.size() || value > 0xFFFFu) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}
