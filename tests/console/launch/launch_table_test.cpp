/*
 * Tests the launch-table functions without starting any process. ChooseLaunch turns a module key
 * and year text into the executable to start, whether the key is known, whether the year falls in
 * the current band, and whether /ForceRun applies. YearFolderPath joins the trimmed folder parts
 * with the platform separator. LaunchArguments builds the text that follows the executable. The
 * band cases run as one parameterised suite under the Turkish locale.
 */
#include "console/launch/launch_table.h"

#include "platform/text/locale.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One row of expected ChooseLaunch output; moduleKey and year are passed exactly as written,
// trailing blanks included.
struct BandCase {
    const char* moduleKey;
    const char* year;
    bool known;
    bool currentBand;
    const char* executable;
    bool forceRun;
};

// Names each parameterised case in test output as key/year, so a failing row can be found in
// kBandCases.
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.moduleKey << "/" << c.year;
}

// Every band and split of the table, the boundaries on both sides, and the module keys as the registers
// store them (blank-padded) or in another case.
const BandCase kBandCases[] = {
    {"FENTAL", "2019", true, true, "Zemlor2019.exe", true},
    {"FENTAL              ", "2021                ", true, true, "Zemlor2021.exe", true},
    {"FENTAL", "2018", true, false, "Zemlor2018.exe", true},
    {"FENTAL", "2009", true, false, "Zemlor2009.exe", true},
    {"FENTAL", "2008", true, false, "VKzZemlor.exe", false},
    {"FENTAL", "2005", true, false, "VKzZemlor.exe", false},
    {"FENTAL", "2004", true, false, "Zemlor.exe", false},
    {"SUVANI", "2019", true, true, "Suvani10.exe", true},
    {"SUVANI", "2009", true, false, "Suvani10.exe", true},
    {"SUVANI", "2008", true, false, "VKzSuvani.exe", true},
    {"SUVANI", "2004", true, false, "Suvani.exe", false},
    {"GARVANE", "2030", true, true, "Garvane10.exe", true},
    {"GARVANE", "2018", true, false, "VKzGarvane.exe", true},
    {"GARVANE", "2005", true, false, "VKzGarvane.exe", true},
    {"GARVANE", "2004", true, false, "Garvane.exe", false},
    {"LOPREN", "2019", true, true, "Lopren10.exe", true},
    {"LOPREN", "2010", true, false, "VKzLopren.Exe", true},
    {"LOPREN", "2003", true, false, "Lopren.Exe", false},
    {"lopren", "2003", true, false, "Lopren.Exe", false},
    // A year that does not start with a number counts as 0; one followed by a word counts by its number.
    {"GARVANE", "Arsiv", true, false, "Garvane.exe", false},
    {"FENTAL", "2020 eski", true, true, "Zemlor2020 eski.exe", true},
    {"FENTAL", "  2015", true, false, "Zemlor  2015.exe", true},
    {"FENTAL", "2018.9", true, false, "Zemlor2018.9.exe", true},
    {"BORDRO", "2020", false, false, "", false},
    {"", "2020", false, false, "", false},
};

class ChooseLaunchTest : public testing::TestWithParam<BandCase> {
protected:
    // Installed once before any case, so key comparisons such as the lower-case "lopren" row are
    // checked under the locale the console installs.
    static void SetUpTestSuite() { platform::text::InstallTurkishLocale(); }
};

TEST_P(ChooseLaunchTest, PicksTheExecutableAndSwitchesOfTheBand) {
    const BandCase& c = GetParam();
    const LaunchChoice choice = ChooseLaunch(c.moduleKey, c.year);
    EXPECT_EQ(choice.known, c.known);
    EXPECT_EQ(choice.currentBand, c.currentBand);
    // Compared exactly: the case of the extension ("VKzLopren.Exe") and any year text carried into
    // the name ("Zemlor2020 eski.exe") must match.
    EXPECT_EQ(choice.executable, c.executable);
    EXPECT_EQ(choice.forceRun, c.forceRun);
}

INSTANTIATE_TEST_SUITE_P(Bands, ChooseLaunchTest, testing::ValuesIn(kBandCases));

// Only a current-band year gives moduleParameter a name; for example "FENTAL" with "2019" gives
// "FentalModulu", while "2018" gives an empty string.
TEST(ChooseLaunchParameters, OnlyTheCurrentBandNamesAModuleParameter) {
    EXPECT_EQ(ChooseLaunch("FENTAL", "2019").moduleParameter, "FentalModulu");
    EXPECT_EQ(ChooseLaunch("SUVANI", "2019").moduleParameter, "SuvaniModulu");
    EXPECT_EQ(ChooseLaunch("GARVANE", "2019").moduleParameter, "GarvaneModulu");
    EXPECT_EQ(ChooseLaunch("LOPREN", "2019").moduleParameter, "LoprenModulu");
    EXPECT_TRUE(ChooseLaunch("FENTAL", "2018").moduleParameter.empty());
    EXPECT_TRUE(ChooseLaunch("LOPREN", "2004").moduleParameter.empty());
}

TEST(YearFolderPathTest, ClipsEachPartAndKeepsInnerBlanks) {
    // The separator is built from preferred_separator, so the expected paths hold on any platform.
    const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
    // Trailing blanks are clipped from every part: "ABC" padded to 20 characters becomes "ABC",
    // and "2021" padded likewise becomes "2021".
    EXPECT_EQ(YearFolderPath("APP", "ABC                 ", "FENTAL              ", "2021                "),
              "APP" + sep + "ABC" + sep + "FENTAL" + sep + "2021");
    EXPECT_EQ(YearFolderPath("APP  ", "A B", "LOPREN", "2020 eski  "),
              "APP" + sep + "A B" + sep + "LOPREN" + sep + "2020 eski");
    // An empty program folder still gets its separator, so the result starts with it, e.g.
    // "/F/SUVANI/2001" on POSIX.
    EXPECT_EQ(YearFolderPath("", "F", "SUVANI", "2001"), sep + "F" + sep + "SUVANI" + sep + "2001");
}

// The result starts with a blank and an unquoted "Path=", and /ForceRun always comes before
// /DEBUG.
TEST(LaunchArgumentsTest, AppendsForceRunBeforeDebug) {
    EXPECT_EQ(LaunchArguments("X", false, false), " Path=X");
    EXPECT_EQ(LaunchArguments("X", true, false), " Path=X /ForceRun");
    EXPECT_EQ(LaunchArguments("X", false, true), " Path=X /DEBUG");
    EXPECT_EQ(LaunchArguments("A B", true, true), " Path=A B /ForceRun /DEBUG");
}

} // namespace
