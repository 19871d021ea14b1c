// The day's access code against a long division over GF(2) done bit by bit in the test, and the
// polynomial setting as the deployment gives it.

#include "console/parameters/day_access_code.h"
#include "parameter_windows.h"
#include "platform/settings/deployment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Six polynomials by six dates give 36 pairs, each checked against the test's own bit-by-bit
// division. The pairs include a date of all zeros and both the smallest nonzero and the largest
// sixteen-bit polynomial.
TEST(DayAccessCodeTest, IsTheRemainderOfTheDateDigitsByTheGenerator) {
    const std::uint16_t polynomials[] = {0x1021, 0x8005, 0x3D65, 0x0001, 0xFFFF, 0xA001};
    const char* const dates[] = {"20261215", "20000101", "19991231", "20240229", "20270704", "00000000"};
    for (std::uint16_t polynomial : polynomials) {
        for (const char* date : dates) {
            EXPECT_EQ(DayAccessCode(date, polynomial), RemainderByLongDivision(date, polynomial))
                << date << " / " << polynomial;
        }
    }
}

// Only trailing blanks are shown to be ignored. Changing the day or the polynomial must change the
// code, at least for these inputs.
TEST(DayAccessCodeTest, TrailingBlanksDoNotCountAndEachDayHasItsOwnCode) {
    EXPECT_EQ(DayAccessCode("20261215  ", 0x1021), DayAccessCode("20261215", 0x1021));
    EXPECT_NE(DayAccessCode("20261215", 0x1021), DayAccessCode("20261214", 0x1021));
    EXPECT_NE(DayAccessCode("20261215", 0x1021), DayAccessCode("20261215", 0x8005));
}

// Decimal or hexadecimal with 0x or 0X and surrounding blanks are read. Empty text, a value above
// 65535, a bare prefix, mixed letters, a sign or a list all give no polynomial.
TEST(DayAccessCodeTest, ThePolynomialSettingIsASixteenBitNumber) {
    struct Case {
        const char* setting;
        std::optional<std::uint16_t> value;
    };
    const Case cases[] = {
        {"0x1021", 0x1021},   {"4129", 0x1021},        {" 0X8005 ", 0x8005}, {"65535", 0xFFFF},
        {"", std::nullopt},   {"65536", std::nullopt}, {"0x", std::nullopt}, {"12ab", std::nullopt},
        {"-5", std::nullopt}, {"1,3,7", std::nullopt},
    };
    for (const Case& c : cases) {
        // The setting is shared deployment state, so each case overwrites the last one.
        platform::settings::Deployment().accessCodePolynomial = c.setting;
        EXPECT_EQ(AccessCodePolynomial(), c.value) << c.setting;
    }
    // Cleared so later tests do not inherit the last case's "1,3,7".
    platform::settings::Deployment().accessCodePolynomial.clear();
}

} // namespace
