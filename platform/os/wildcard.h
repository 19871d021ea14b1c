#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::os {

// A folder listing's name pattern, matched the way the original file system did: "*" stands for any run of
// characters (none included), "?" for exactly one character, everything else for itself without regard to
// case (through the installed case pairs). "*" and "*.*" match every name, also one without a dot.
class NamePattern {
public:
    explicit NamePattern(std::string_view pattern);

    bool Matches(std::string_view name) const;

private:
    bool matchesAll_ = false;
    std::vector<char32_t> pattern_; // upper-cased characters
};

// Two names equal character by character under the installed case pairs (no blank padding, no collation).
bool EqualNamesNoCase(std::string_view a, std::string_view b);

} // namespace platform::os
