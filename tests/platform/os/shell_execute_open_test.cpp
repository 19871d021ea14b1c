#include "platform/os/shell_execute_open.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

using namespace platform::os;
using tavlo::test::EnvironmentChange;
using tavlo::test::TempFolder;
namespace fs = std::filesystem;

class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the 2024 year folder exists under FENTAL, so a 2023 path has its last part missing
        // while its parent is present.
        tavlo::test::MakeFolder(tmp.path() / "firm" / "FENTAL" / "2024");
        tavlo::test::WriteText(tmp.path() / "firm" / "notes.txt", "n");
    }
    TempFolder tmp;
};

// A missing last part under an existing folder answers file-not-found. A missing or non-folder
// earlier part answers path-not-found, for example notes.txt followed by a slash. Backslashes
// count as separators, and the empty path is file-not-found.
TEST_F(ShellOpenTest, MissingItemsAnswerFileOrPathNotFound) {
    ShellTools tools = FindShellTools();
    struct Case {
        std::string path;
        int expected;
    };
    const std::string root = tmp.path().string();
    const Case cases[] = {
        {root + "/firm/missing.txt", kShellFileNotFound},
        // A year folder deleted while the list still shows it: its module folder is there.
        {root + "/firm/FENTAL/2023/", kShellFileNotFound},
        {root + "\\firm\\FENTAL\\2023\\", kShellFileNotFound},
        {root + "/firm/SUVANI/2024/", kShellPathNotFound},
        {root + "/gone/FENTAL/2024/", kShellPathNotFound},
        {root + "/firm/notes.txt/inside", kShellPathNotFound},
        {root + "/firm/notes.txt/", kShellPathNotFound},
        {"", kShellFileNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellOpenDecision(c.path, tools), c.expected) << c.path;
        // Empty tools give the same answers, so existence is decided before any opener matters.
        EXPECT_EQ(ShellOpenDecision(c.path, ShellTools{}), c.expected) << c.path << " without tools";
        // The real call decides the same and starts nothing for these.
        EXPECT_EQ(ShellExecuteOpen(c.path), c.expected) << c.path;
    }
}

TEST_F(ShellOpenTest, UnsearchableFolderAnswersAccessDenied) {
    fs::path locked = tmp.path() / "locked";
    tavlo::test::MakeFolder(locked / "inside");
    // With no permissions on locked, the inside folder cannot be reached through it.
    fs::permissions(locked, fs::perms::none);
    // Root passes permission checks, so inside stays visible and the case cannot be shown.
    if (fs::exists(locked / "inside")) {
        GTEST_SKIP() << "this user searches folders without permission (root)";
    }
    EXPECT_EQ(ShellOpenDecision((locked / "inside").string(), FindShellTools()), kShellAccessDenied);
}

TEST_F(ShellOpenTest, WithoutAnOpenerNothingIsAssociated) {
    ShellTools none;
    EXPECT_EQ(ShellOpenDecision((tmp.path() / "firm" / "notes.txt").string(), none), kShellNoAssociation);
    EXPECT_EQ(ShellOpenDecision(tmp / "firm/FENTAL/2024/", none), kShellNoAssociation);
    // An opener without a type query is still not enough to associate anything.
    ShellTools openerOnly{"/usr/bin/xdg-open", ""};
    EXPECT_EQ(ShellOpenDecision(tmp / "firm", openerOnly), kShellNoAssociation);
}

// A desktop of this test's own: the type database and the applications live in its folders, and the
// application registered for folders is the stand-in program, which records what it was asked to open.
class DesktopTest : public ShellOpenTest {
protected:
    void SetUp() override {
        ShellOpenTest::SetUp();
        tools = FindShellTools();
        // GTEST_SKIP in SetUp also skips the test body.
        if (tools.opener.empty() || tools.mimeQuery.empty()) {
            GTEST_SKIP() << "the desktop's opener (xdg-utils) is not installed";
        }
        tavlo::test::MakeFolder(config);
        tavlo::test::MakeFolder(data / "applications");
        // The system's type database serves this desktop too; only the applications are the test's own.
        std::error_code error;
        // The system's type database is linked in only when it exists.
        if (fs::is_directory("/usr/share/mime", error)) {
            fs::create_directory_symlink("/usr/share/mime", data / "mime");
        }
    }

    void RegisterFolderApplication() {
        tavlo::test::WriteText(data / "applications" / "tavlo-test-files.desktop",
                               std::string("[Desktop Entry]\nType=Application\nName=Files\nExec=") + TAVLO_STAND_IN +
                                   " %f\n");
        tavlo::test::WriteText(config / "mimeapps.list",
                               "[Default Applications]\ninode/directory=tavlo-test-files.desktop\n");
    }

    ShellTools tools;
    TempFolder desktop;
    fs::path config = desktop.path() / "config";
    fs::path data = desktop.path() / "data";
    fs::path record = desktop.path() / "record.txt";
    // Both the user and the system search folders point at the test's own folders, so no installed
    // application or default is seen.
    EnvironmentChange configHome{"XDG_CONFIG_HOME", config.c_str()};
    EnvironmentChange configDirs{"XDG_CONFIG_DIRS", config.c_str()};
    EnvironmentChange dataHome{"XDG_DATA_HOME", data.c_str()};
    EnvironmentChange dataDirs{"XDG_DATA_DIRS", data.c_str()};
    EnvironmentChange desktopName{"XDG_CURRENT_DESKTOP", nullptr};
    // The opener hands items to desktop applications only when a display is named; none is contacted.
    EnvironmentChange display{"DISPLAY", ":tavlo-test"};
    EnvironmentChange out{"TAVLO_STAND_IN_OUT", record.c_str()};
};

// With nothing registered, both calls answer no association and no record appears.
TEST_F(DesktopTest, NoRegisteredApplicationMeansNoAssociation) {
    EXPECT_EQ(ShellOpenDecision(tmp / "firm/FENTAL/2024/", tools), kShellNoAssociation);
    EXPECT_EQ(ShellExecuteOpen(tmp / "firm/FENTAL/2024/"), kShellNoAssociation);
    EXPECT_FALSE(fs::exists(record)) << "nothing was started";
}

TEST_F(DesktopTest, ARegisteredApplicationOpensTheFolder) {
    RegisterFolderApplication();
    std::string folder = tmp / "firm/FENTAL/2024/";
    EXPECT_EQ(ShellOpenDecision(folder, tools), kShellOpened);
    EXPECT_EQ(ShellOpenDecision(tmp / "firm/notes.txt", tools), kShellNoAssociation) << "only folders are registered";

    ASSERT_EQ(ShellExecuteOpen(tmp.path().string() + "\\firm\\FENTAL\\2024\\"), kShellOpened);
    EXPECT_GT(kShellOpened, 32);
    // The opener runs on its own; the application it starts writes its record when it gets there.
    std::string text;
    // The opener returns before the application writes, so the record is polled up to 1000 times,
    // 10 ms apart, until "--end--" appears.
    for (int i = 0; i < 1000 && text.find("--end--") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = tavlo::test::ReadText(record);
    }
    EXPECT_EQ(text, std::string(TAVLO_STAND_IN) + "\n" + folder + "\n--end--\n");
}

TEST_F(DesktopTest, AnItemNamedLikeAnOptionReachesTheApplicationAsAnItem) {
    RegisterFolderApplication();
    tavlo::test::MakeFolder(tmp.path() / "-v");
    tavlo::test::CurrentFolderChange here(tmp.path());
    // A relative name that looks like an option arrives as "./-v", so the application cannot take
    // it as a flag.
    ASSERT_EQ(ShellExecuteOpen("-v"), kShellOpened);
    std::string text;
    for (int i = 0; i < 1000 && text.find("--end--") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = tavlo::test::ReadText(record);
    }
    EXPECT_EQ(text, std::string(TAVLO_STAND_IN) + "\n./-v\n--end--\n");
}

} // namespace
