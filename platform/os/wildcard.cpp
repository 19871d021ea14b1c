/*
 * Matches names against wildcard patterns and compares names, both without regard to case. Each
 * text is turned into upper-cased code points through UpperChars, then compared one character at a
 * time. NamePattern upper-cases its pattern once, at construction, and upper-cases each name when
 * Matches is called. "*" and "*.*" skip matching entirely.
 */
#include "platform/os/wildcard.h"

#include "platform/text/chars.h"
#include "platform/text/locale.h"

namespace platform::os {

namespace {

std::vector<char32_t> UpperChars(std::string_view text) {
    std::vector<char32_t> chars;
    chars.reserve(text.size());
    // Relies on NextChar advancing pos past one whole character. Reserving the byte count is
    // enough, because no character is shorter than one byte.
    for (std::size_t pos = 0; pos < text.size();) {
        chars.push_back(platform::text::UpperChar(platform::text::NextChar(text, pos)));
    }
    return chars;
}

} // namespace

bool EqualNamesNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t ca = platform::text::UpperChar(platform::text::NextChar(a, i));
        char32_t cb = platform::text::UpperChar(platform::text::NextChar(b, j));
        if (ca != cb) {
            return false;
        }
    }
    // Both texts must be used up, so "AB" and "ABC" differ.
    return i == a.size() && j == b.size();
}

NamePattern::NamePattern(std::string_view pattern)
    : matchesAll_(pattern == "*" || pattern == "*.*"), pattern_(UpperChars(pattern)) {}

bool NamePattern::Matches(std::string_view name) const {
    if (matchesAll_) {
        return true;
    }
    // An empty pattern matches nothing, not even an empty name.
    if (pattern_.empty()) {
        return false;
    }
    std::vector<char32_t> text = UpperChars(name);
    // Greedy match that backs up to the last "*" on a mismatch: linear in practice, never exponential.
    std::size_t p = 0, t = 0;
    std::size_t starP = std::u32string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern_.size() && (pattern_[p] == U'?' || pattern_[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern_.size() && pattern_[p] == U'*') {
            starP = p++;
            starT = t;
        } else if (starP != std::u32string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "AB*" matches "AB".
    while (p < pattern_.size() && pattern_[p] == U'*') {
        ++p;
    }
    return p == pattern_.size();
}

} // namespace platform::os
