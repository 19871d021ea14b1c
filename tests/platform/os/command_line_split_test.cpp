#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::os::SplitCommandLine;
using Args = std::vector<std::string>;

struct SplitCase {
    const char* line;
    Args expected;
};

// Failures name the command line rather than the bytes of the case.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.line;
}

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsLikeAWindowsProgram) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().expected) << "line: " << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitCommandLineTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{" \t  ", {}},
                      SplitCase{"  prog\ta   b\t\t c  ", {"prog", "a", "b", "c"}},
                      SplitCase{R"(prog "a b c" d e)", {"prog", "a b c", "d", "e"}},
                      SplitCase{R"(prog "ab\"c" "\\" d)", {"prog", R"(ab"c)", R"(\)", "d"}},
                      SplitCase{R"(prog a\\\b d"e f"g h)", {"prog", R"(a\\\b)", "de fg", "h"}},
                      SplitCase{R"(prog a\\\"b c d)", {"prog", R"(a\"b)", "c", "d"}},
                      SplitCase{R"(prog a\\\\"b c" d e)", {"prog", R"(a\\b c)", "d", "e"}},
                      // Inside quotes "" is one literal quote and the quoted part goes on.
                      SplitCase{R"(prog a"b"" c d)", {"prog", R"(ab" c d)"}}, SplitCase{R"(prog "")", {"prog", ""}},
                      SplitCase{R"(prog "" "")", {"prog", "", ""}},
                      SplitCase{R"(prog "unclosed to the end)", {"prog", "unclosed to the end"}},
                      // Backslashes not before a quote are plain: Windows paths pass unchanged.
                      SplitCase{R"(prog C:\dir\ next)", {"prog", R"(C:\dir\)", "next"}},
                      SplitCase{R"(prog "C:\dir\\" next)", {"prog", R"(C:\dir\)", "next"}},
                      // The classic trap: a quoted path ending in one backslash swallows the closing quote.
                      SplitCase{R"(prog "C:\dir\" next)", {"prog", R"(C:\dir" next)"}},
                      // The program name knows no backslash rules: its quotes only group.
                      SplitCase{R"("C:\Program Files\app\" arg)", {R"(C:\Program Files\app\)", "arg"}},
                      SplitCase{R"("my prog"x y)", {"my progx", "y"}},
                      // A module command line with a year folder holding a blank keeps it unquoted: two arguments.
                      SplitCase{"Zemlor2020.exe Path=/app/ABC/FENTAL/2020 x /ForceRun /DEBUG",
                                {"Zemlor2020.exe", "Path=/app/ABC/FENTAL/2020", "x", "/ForceRun", "/DEBUG"}},
                      SplitCase{"BUTIL.EXE -setowner \"/data/a b/X.BTR\" /O\"owner name\" 2",
                                {"BUTIL.EXE", "-setowner", "/data/a b/X.BTR", "/Oowner name", "2"}},
                      SplitCase{"prog Çalış \"ğ ü\"", {"prog", "Çalış", "ğ ü"}}));

} // namespace
