/*
 * Tests the process-wide command line that platform::os keeps. InitCommandLine builds it from argc
 * and argv, SetCommandLine replaces it, and CommandLine, CommandArgument and HasSwitch read it.
 * Each fixture test saves the line in SetUp and writes it back in TearDown, so the order the tests
 * run in does not matter. The round trip through SplitCommandLine checks that joining quotes or
 * escapes every argument the split rules would otherwise change.
 */
#include "platform/os/command_line.h"
#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::os;

// The command line is process-wide: each test puts back what it found.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = CommandLine(); }
    void TearDown() override { SetCommandLine(saved_); }

private:
    std::string saved_;
};

TEST_F(CommandLineTest, InitKeepsEveryArgumentThroughTheSplitRules) {
    // The list holds blanks, an empty string, a quote, backslashes before a quote, a trailing
    // backslash and a tab. Each of these breaks the round trip unless the joining quotes or
    // escapes it.
    std::vector<std::string> args = {
        "/opt/my app/tavlo", "plain",     "two words", "", R"(quote"inside)", R"(C:\trailing\)",
        R"(back\\"slashes)", "tab\there", R"(\\)"};
    // data() on a non-const string gives the writable char* that argv needs. No null entry ends
    // the array, because the count is passed explicitly.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    InitCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(SplitCommandLine(CommandLine()), args) << CommandLine();
    EXPECT_EQ(CommandArgument(0), "/opt/my app/tavlo");
    EXPECT_EQ(CommandArgument(2), "two words");
    // An index past the end and a negative index both give an empty string rather than failing.
    EXPECT_EQ(CommandArgument(99), "");
    EXPECT_EQ(CommandArgument(-1), "");
}

TEST_F(CommandLineTest, PlainArgumentsAreJoinedByOneBlank) {
    std::vector<std::string> args = {"tavlo", "/DEBUG", "Path=x"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    InitCommandLine(3, argv.data());
    // Arguments that need no quoting are written as they are, with one blank between each pair.
    EXPECT_EQ(CommandLine(), "tavlo /DEBUG Path=x");
}

struct SwitchCase {
    const char* line;
    const char* switchText;
    bool found;
};

// Only a whole token, separated by blanks or tabs, matches, in any letter case. A switch text that
// is only part of a token matches nothing, and so does an empty switch text.
TEST_F(CommandLineTest, HasSwitchFindsWholeTokensIgnoringCase) {
    const SwitchCase cases[] = {
        {"tavlo /DEBUG", "/DEBUG", true},
        {"tavlo /debug", "/DEBUG", true},
        {"tavlo /DeBuG /netnolog", "/NETNOLOG", true},
        {"tavlo\t/DEBUG\t", "/debug", true},
        {"tavlo /DEBUGX", "/DEBUG", false},
        {"tavlo x/DEBUG", "/DEBUG", false},
        {"tavlo /DEB", "/DEBUG", false},
        {"tavlo", "/DEBUG", false},
        {"tavlo /neterrors", "/neterrors", true},
        {"tavlo  ", "", false},
    };
    for (const SwitchCase& c : cases) {
        SetCommandLine(c.line);
        EXPECT_EQ(HasSwitch(c.switchText), c.found) << c.line << " / " << c.switchText;
    }
}

TEST_F(CommandLineTest, AReplacedCommandLineIsWhatLaterReadsSee) {
    SetCommandLine("tavlo");
    EXPECT_FALSE(HasSwitch("/neterrors"));
    // A read after SetCommandLine sees the new text, so a line can be extended by reading it and
    // setting it back.
    SetCommandLine(CommandLine() + " /neterrors");
    EXPECT_TRUE(HasSwitch("/NETERRORS"));
    EXPECT_EQ(CommandLine(), "tavlo /neterrors");
}

} // namespace
