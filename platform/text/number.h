#pragma once

#include <string_view>

namespace platform::text {

// A number read from the start of a text: leading blanks, an optional minus, digits with an optional decimal
// part. Reading stops at the first character that does not fit; a text that starts with no number gives 0.
double NumberFromText(std::string_view s);

} // namespace platform::text
