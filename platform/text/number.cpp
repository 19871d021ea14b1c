#include "platform/text/number.h"

namespace platform::text {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

double NumberFromText(std::string_view s) {
    std::size_t pos = 0;
    // Blanks only: a year folder named with a leading tab does not begin with a number.
    while (pos < s.size() && s[pos] == ' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < s.size() && s[pos] == '-') {
        negative = true;
        ++pos;
    }
    double value = 0;
    bool anyDigit = false;
    for (; pos < s.size() && IsDigit(s[pos]); ++pos) {
        value = value * 10 + (s[pos] - '0');
        anyDigit = true;
    }
    if (pos < s.size() && s[pos] == '.') {
        double scale = 0.1;
        for (++pos; pos < s.size() && IsDigit(s[pos]); ++pos, scale /= 10) {
            value += (s[pos] - '0') * scale;
            anyDigit = true;
        }
    }
    if (!anyDigit) {
        return 0;
    }
    return negative ? -value : value;
}

} // namespace platform::text
