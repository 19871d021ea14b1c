/*
 * Checks ParseCustomCommand, which turns one "caption|command line" value into a command, or into
 * nothing when the value is not usable. A table of cases drives one parameterized test: each case
 * gives the input, whether a command results and, if so, both parts as they must come out. PrintTo
 * makes a failing case show its name instead of its bytes. A separate test checks that the command
 * line is cut by characters and not by bytes.
 */
#include "console/popup/custom_commands.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* name;
    std::string value;
    bool valid;
    std::string caption;
    std::string commandLine;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// Invalid cases leave both parts empty; the test reads them only when a command is expected. In
// the last case the value has 302 characters: the first 300 are "A|" and 298 b's, so the second
// separator falls outside the cut, and the 298 b's are cut again to 260.
const ParseCase kParseCases[] = {
    {"plain", "Hesap Makinesi|calc.exe", true, "Hesap Makinesi", "calc.exe"},
    {"blanks kept in both parts", "  Not Defteri |notepad.exe a.txt ", true, "  Not Defteri ", "notepad.exe a.txt "},
    {"markup in the caption is text", "{Yedek}|x.exe", true, "{Yedek}", "x.exe"},
    {"a dash caption is a caption", "-|x.exe", true, "-", "x.exe"},
    {"empty", "", false, "", ""},
    {"blanks only", "     ", false, "", ""},
    {"no separator", "calc.exe", false, "", ""},
    {"three parts", "A|b.exe|c", false, "", ""},
    {"ends with the separator", "Hesap|", false, "", ""},
    {"begins with the separator", "|calc.exe", false, "", ""},
    {"caption of blanks", "   |calc.exe", false, "", ""},
    {"command of blanks", "Hesap|   ", false, "", ""},
    // Only the first 300 characters count: a separator beyond them leaves one part.
    {"separator beyond the cut", std::string(300, 'a') + "|x.exe", false, "", ""},
    {"second separator beyond the cut", "A|" + std::string(298, 'b') + "|c", true, "A", std::string(260, 'b')},
};

class ParseCustomCommandTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCustomCommandTest, SplitsIntoCaptionAndCommandLine) {
    const ParseCase& c = GetParam();
    const auto command = ParseCustomCommand(c.value);
    ASSERT_EQ(command.has_value(), c.valid);
    if (c.valid) {
        EXPECT_EQ(command->caption, c.caption);
        EXPECT_EQ(command->commandLine, c.commandLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ParseCustomCommandTest, testing::ValuesIn(kParseCases));

TEST(ParseCustomCommandCuts, CommandLineKeepsAtMost260Characters) {
    // Characters, not bytes: a Turkish letter is two bytes and must neither count twice nor be split.
    const std::string longCommand = "ğ" + std::string(300, 'c');
    // The value is 303 characters: "K", "|", "ğ" and 300 c's. The 300-character cut leaves "ğ" and
    // 297 c's after the separator, and the 260-character cut then keeps "ğ" and 259 c's.
    const auto command = ParseCustomCommand("K|" + longCommand);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->commandLine, "ğ" + std::string(259, 'c'));
}

} // namespace
