#include "updater/install_exclusions.h"

#include "core/data/globals.h"
#include "platform/settings/deployment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The names the install leaves in the updater folder, whatever their case, and near misses it installs.
TEST(InstallExclusionsTest, KeptOutByNameWhateverTheCase) {
    const struct {
        const char* name;
        bool keptOut;
    } cases[] = {
        {"OrvakPrg.dat", true},  {"ORVAKPRG.DAT", true},   {"lspzipx.dll", true},    {"LsZipX.Dll", true},
        {"iqcqo.dll", true},     {"IQCQO.DLL  ", true},    {"log-202403.txt", true}, {"Log-.TXT", true},
        {"LOG-x.Txt", true},     {"tavlo.EXE", true},      {"TAVLO.exe", true},      {"LOG.TXT", false},
        {"LOG-2024.DAT", false}, {"xlog-1.txt", false},    {"LOG-1.TXTX", false},    {"tavlo.exe.bak", false},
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

// The trust files given by name are kept out whatever their case, either upper-case form of i included;
// near misses are installed.
TEST(InstallExclusionsTest, TrustFilesWhateverTheCase) {
    const std::vector<std::string> trust = {"tavlo-deployment.ini", "tavlo.INI", "Parametre.DAT", "kokler.pem"};
    const struct {
        const char* name;
        bool keptOut;
    } cases[] = {
        {"tavlo-deployment.ini", true},
        {"TAVLO-DEPLOYMENT.INI", true},
        {"TAVLO-DEPLOYMENT.İNİ", true},
        {"tavlo-deployment.ını", true},
        {"tavlo.ini", true},
        {"TAVLO.INI ", true},
        {"PARAMETRE.dat", true},
        {"KOKLER.PEM", true},
        {"KÖKLER.PEM", false},
        {"tavlo-deployment.ini.bak", false},
        {"Parametre.DAT2", false},
        {"tavlo.INI.txt", false},
        {"orvakprg.dat-journal", true},
        {"OrvakPrg.dat-wal", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updater::IsKeptOutOfInstall(c.name, "tavlo.exe", trust), c.keptOut) << c.name;
    }
}

// The updater's own temporary names: the hidden partial file of a download and the staged copy.
TEST(InstallExclusionsTest, UpdaterTemporaryNames) {
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {".A.DAT.part", true},           {".a.dat.PART", true},
        {"PROG.EXE.tavlo-Ab12Cd", true}, {"prog.exe.TAVLO-ab12cd", true},
        {"A.DAT.part", false},           {".part", false},
        {"PROG.EXE.tavlo-Ab12C", false}, {"PROG.EXE.tavlo-Ab12Cde", false},
        {".tavlo-Ab12Cd", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updater::IsUpdaterTemporaryName(c.name), c.temporary) << c.name;
    }
}

// The trust files of this deployment: its file, the roots file it names and the parameter file, by the
// names they really have.
TEST(InstallExclusionsTest, TrustFilesOfTheDeployment) {
    platform::settings::Deployment().trustedRoots = "/opt/imza/Kokler.PEM";
    Glo.ParametreFile = "/opt/veri/Ayarlar.DAT";
    const std::vector<std::string> names = updater::TrustFileNames();
    platform::settings::Deployment().trustedRoots.clear();
    Glo.ParametreFile.clear();
    for (const char* name : {"tavlo-deployment.ini", "tavlo.INI", "Parametre.DAT", "Kokler.PEM", "Ayarlar.DAT"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

} // namespace
