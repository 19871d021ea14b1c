#include "updater/install_exclusions.h"

#include <gtest/gtest.h>

namespace {

// The names the install leaves in the updater folder, whatever their case, and near misses it installs.
TEST(InstallExclusionsTest, KeptOutByNameWhateverTheCase) {
    const struct {
        const char* name;
        bool keptOut;
    } cases[] = {
        {"OrvakPrg.dat", true},  {"ORVAKPRG.DAT", true},  {"lspzipx.dll", true},   {"LsZipX.Dll", true},
        {"iqcqo.dll", true},     {"IQCQO.DLL  ", true},   {"log-202403.txt", true}, {"Log-.TXT", true},
        {"LOG-x.Txt", true},     {"tavlo.EXE", true},     {"TAVLO.exe", true},      {"LOG.TXT", false},
        {"LOG-2024.DAT", false}, {"xlog-1.txt", false},   {"LOG-1.TXTX", false},    {"tavlo.exe.bak", false},
        {"tavlo", false},        {"ORVAKPRG.DAT2", false}, {"IQCQO.EXE", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updater::IsKeptOutOfInstall(c.name, "tavlo.exe"), c.keptOut) << c.name;
    }
}

// The program's own file is named as the command line gives it: without an extension it is the bare name.
TEST(InstallExclusionsTest, ProgramWithoutExtension) {
    EXPECT_TRUE(updater::IsKeptOutOfInstall("TAVLO", "tavlo"));
    EXPECT_FALSE(updater::IsKeptOutOfInstall("TAVLO.EXE", "tavlo"));
}

} // namespace
