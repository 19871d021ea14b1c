/*
 * Checks that NumberFromText reads the number at the start of a text and gives 0 when no number
 * starts it.
 */
#include "platform/text/number.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFromText, ReadsTheLeadingNumber) {
    // Leading spaces are skipped but a tab is not, so "\t7" gives 0. A sign must touch its digits.
    // Reading stops at the first character that cannot continue the number.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"2019", 2019},  {"  2008", 2008}, {"-12", -12}, {"2005abc", 2005}, {"12.5", 12.5},      {"2004.", 2004},
        {"3.25x", 3.25}, {"", 0},          {"abc", 0},   {"-", 0},          {" - 5", 0},         {"x2019", 0},
        {"\t7", 0},      {"1 2", 1},       {"--3", 0},   {"0019", 19},      {"2019-2020", 2019}, {".5", 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(platform::text::NumberFromText(c.text), c.value) << '"' << c.text << '"';
    }
}

} // namespace
