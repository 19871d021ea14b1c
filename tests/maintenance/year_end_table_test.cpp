// Which module program a year-end transfer runs, by module and old year, and its command line.

#include "maintenance/year_end_table.h"

#include <gtest/gtest.h>

namespace {

using maintenance::YearEndModule;

// One row of the executable table: the module, the old year passed in, and the exact string
// expected back. That string already ends in "Path=", or is empty for a module that has no
// program.
struct ExecutableCase {
    YearEndModule module;
    int oldYear;
    const char* executable;
};

// The band edges of each module: below 2004, 2004 to 2007, 2008 to 2018, 2019 and later.
const ExecutableCase kExecutables[] = {
    {YearEndModule::Payroll, 2003, "Zemlor.exe Path="},
    {YearEndModule::Payroll, 2004, "VKZZemlor.exe Path="},
    {YearEndModule::Payroll, 2006, "VKZZemlor.exe Path="},
    {YearEndModule::Payroll, 2007, "VKZZemlor.exe Path="},
    {YearEndModule::Payroll, 2008, "Zemlor2009.exe Path="},
    {YearEndModule::Payroll, 2018, "Zemlor2019.exe Path="},
    {YearEndModule::Payroll, 2024, "Zemlor2025.exe Path="},
    {YearEndModule::Trade, 2003, "Lopren.exe Path="},
    {YearEndModule::Trade, 2004, "VkzLopren.exe Path="},
    {YearEndModule::Trade, 2018, "VkzLopren.exe Path="},
    {YearEndModule::Trade, 2019, "Lopren10.exe Path="},
    {YearEndModule::Accounting, 2003, "Garvane.exe Path="},
    {YearEndModule::Accounting, 2007, "VKzGarvane.exe Path="},
    {YearEndModule::Accounting, 2018, "VKzGarvane.exe Path="},
    {YearEndModule::Accounting, 2019, "Garvane10.exe Path="},
    {YearEndModule::FixedAssets, 2024, ""},
    {YearEndModule::Unknown, 2024, ""},
};

// Payroll from 2008 names its program after the new year, which is the old year plus one: 2008
// gives Zemlor2009.exe and 2024 gives Zemlor2025.exe.
TEST(YearEndTable, ExecutableFollowsTheModuleAndTheOldYearsBand) {
    for (const ExecutableCase& c : kExecutables) {
        // Streaming the module as an int and the year names the failing row, because every check
        // in the loop shares one source line.
        EXPECT_EQ(maintenance::YearEndExecutable(c.module, c.oldYear), c.executable)
            << int(c.module) << " " << c.oldYear;
    }
}

TEST(YearEndTable, CommandLinePutsTheFolderRightAfterPathAndEndsWithKapat) {
    // The folder is appended raw after "Path=" and " /Kapat" follows it. The second case shows
    // that a folder with a space is not quoted.
    EXPECT_EQ(maintenance::YearEndCommandLine(YearEndModule::Payroll, 2024, "/p/ABC/FENTAL/2025"),
              "Zemlor2025.exe Path=/p/ABC/FENTAL/2025 /Kapat");
    EXPECT_EQ(maintenance::YearEndCommandLine(YearEndModule::Trade, 2019, "/p/Bir Firma/LOPREN/2020"),
              "Lopren10.exe Path=/p/Bir Firma/LOPREN/2020 /Kapat");
}

TEST(YearEndTable, ModuleKeysAsTheRegistersHoldThem) {
    // "FENTAL" padded to 20 blanks and "fental" both give Payroll, so blank padding and case do
    // not matter. "FENTALX" gives Unknown, so the whole key must match, not a prefix.
    const std::pair<const char*, YearEndModule> keys[] = {
        {"FENTAL              ", YearEndModule::Payroll},
        {"fental", YearEndModule::Payroll},
        {"LOPREN", YearEndModule::Trade},
        {"Garvane", YearEndModule::Accounting},
        {"SUVANI", YearEndModule::FixedAssets},
        {"FENTALX", YearEndModule::Unknown},
        {"", YearEndModule::Unknown},
    };
    for (const auto& [key, module] : keys) {
        EXPECT_EQ(maintenance::YearEndModuleOf(key), module) << key;
    }
}

// "2024 yedek" gives 2024, a name without leading digits gives 0, and a number too large for an
// int also gives 0.
TEST(YearEndTable, OldYearIsTheNumberTheFolderNameStartsWith) {
    EXPECT_EQ(maintenance::OldYearOf("2024                "), 2024);
    EXPECT_EQ(maintenance::OldYearOf("2024 yedek"), 2024);
    EXPECT_EQ(maintenance::OldYearOf("yedek"), 0);
    EXPECT_EQ(maintenance::OldYearOf("99999999999999999999"), 0);
}

} // namespace
