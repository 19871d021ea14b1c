/*
 * Tests the path helpers of platform::os. ToNative converts backslash paths to the native form,
 * and JoinPath joins parts. Others find the program's file and folder, the current folder, the
 * user name and the computer name.
 */
#include "platform/os/paths.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace {

using namespace platform::os;
namespace fs = std::filesystem;

TEST(PathsTest, ToNativeTurnsTheSystemsSeparatorIntoThePlatforms) {
    EXPECT_EQ(ToNative(R"(.\tavlo.INI)"), "./tavlo.INI");
    EXPECT_EQ(ToNative(R"(OrvakUpdate\OrvakPrg.dat)"), "OrvakUpdate/OrvakPrg.dat");
    EXPECT_EQ(ToNative("/already/native"), "/already/native");
    EXPECT_EQ(ToNative(""), "");
}

TEST(PathsTest, JoinPathPutsExactlyOneSeparatorBetweenParts) {
    EXPECT_EQ(JoinPath("/app", "Parametre.DAT"), "/app/Parametre.DAT");
    EXPECT_EQ(JoinPath("/app/", "Parametre.DAT"), "/app/Parametre.DAT");
    EXPECT_EQ(JoinPath("", "Parametre.DAT"), "Parametre.DAT");
    EXPECT_EQ(JoinPath("/app", "ABC", "FENTAL", "2024"), "/app/ABC/FENTAL/2024");
}

TEST(PathsTest, ProgramFolderIsTheFolderOfTheRunningExecutable) {
    std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), kSeparator);
    // The folder already ends in the separator, so the test binary's file name follows it
    // directly.
    EXPECT_EQ(ProgramFile(), folder + "test_platform_os");
    EXPECT_TRUE(fs::equivalent(ProgramFile(), "/proc/self/exe"));
}

TEST(PathsTest, CurrentFolderFollowsAChangeOfFolder) {
    tavlo::test::TempFolder tmp;
    tavlo::test::CurrentFolderChange here(tmp.path());
    // canonical resolves any symlinks in the temporary path, so CurrentFolder must give the
    // resolved form.
    EXPECT_EQ(CurrentFolder(), fs::canonical(tmp.path()).string());
    EXPECT_EQ(CurrentFolderShort(), CurrentFolder());
}

TEST(PathsTest, UserNameIsTheAccountTheProgramRunsAs) {
    const struct passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    // USER is set to another name, so a match shows that UserName reads the account of the
    // effective user id rather than the environment.
    tavlo::test::EnvironmentChange user("USER", "someone-else");
    EXPECT_EQ(UserName(), entry->pw_name) << "the account, not the environment";
    EXPECT_FALSE(ComputerName().empty());
}

} // namespace
