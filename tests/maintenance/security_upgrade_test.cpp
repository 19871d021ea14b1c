// The runs of the maintenance program for a year folder: the two command lines of each file as the
// program receives them, the order of the files, and which runs count as failed.

#include "maintenance/run_and_wait.h"
#include "maintenance/security_upgrade.h"
#include "platform/os/command_line.h"
#include "program_folder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// UpgradeCommandLines only builds text and runs nothing; the test checks the exact quoting of each
// piece and then how the set line splits back into arguments.
TEST(UpgradeCommandLines, AreWrittenPieceByPiece) {
    const maintenance::UpgradeCommands lines =
        maintenance::UpgradeCommandLines("/araclar", "/veri/2024", "A.DAT", "'Sahip'");
    // Each path is wrapped in double quotes, and the owner is wrapped as /O"..." with its own
    // single quotes kept inside. The set line below is identical except for -setowner and a
    // trailing 2.
    EXPECT_EQ(lines.clear, "\"/araclar/BUTIL.EXE\" -clrowner \"/veri/2024/A.DAT\" /O\"'Sahip'\"");
    EXPECT_EQ(lines.set, "\"/araclar/BUTIL.EXE\" -setowner \"/veri/2024/A.DAT\" /O\"'Sahip'\" 2");
    // Splitting removes the double quotes around each path and around the owner's text but keeps
    // the owner's single quotes. The result is exactly five arguments.
    EXPECT_THAT(platform::os::SplitCommandLine(lines.set),
                ElementsAre("/araclar/BUTIL.EXE", "-setowner", "/veri/2024/A.DAT", "/O'Sahip'", "2"));
}

// A runner that records each command line and fails the runs that contain a text.
struct RecordingRunner {
    // Every command line handed to the runner, in call order, including those that fail.
    std::vector<std::string> lines;
    // Text that marks a line as failed. An empty value means no line fails because of its content.
    std::string failOn;
    bool startFails = false;

    platform::os::StartResult operator()(std::string_view line) {
        lines.emplace_back(line);
        // The start failure is checked before failOn, so with startFails set every line fails
        // whatever its text.
        if (startFails) {
            // A failed start means started is false, the exit code is 0 and there is an error
            // text.
            return {false, 0, "No such file or directory"};
        }
        // A started run whose line contains failOn exits with 1; any other started run exits with
        // 0.
        const bool fail = !failOn.empty() && line.find(failOn) != std::string_view::npos;
        return {true, fail ? 1 : 0, {}};
    }
};

class UpgradeFolderTest : public testing::Test {
protected:
    // Clears progress first so each call's texts can be indexed from zero. The runner is reached
    // through a reference in the lambda, so the lines it records stay visible to the test. The
    // call returns the names of the files that failed.
    std::vector<std::string> Upgrade(RecordingRunner& runner, const std::string& owner = "Sahip") {
        progress.clear();
        return maintenance::UpgradeYearFolder(
            "/araclar", folder.path().string(), owner, [this](const std::string& text) { progress.push_back(text); },
            [&runner](std::string_view line) { return runner(line); });
    }
    std::string File(const std::string& name) const { return folder / name; }

    tavlo::test::TempFolder folder{"tavlo-upgrade"};
    std::vector<std::string> progress;
};

// Plain files only, by attribute byte: the writable ones (0x20) before the read-only ones (0x21); hidden
// files and folders are left alone.
TEST_F(UpgradeFolderTest, FilesRunInTheOrderOfTheirAttributesClearThenSet) {
    folder.WriteFile("C.DAT", "c");
    folder.WriteFile("B.DAT", "b");
    folder.WriteFile("A.DAT", "a");
    folder.WriteFile(".gizli", "h");
    folder.MakeFolder("ALT");
    // 0444 makes A.DAT read-only, so its attribute byte is 0x21 and it sorts after B and C
    // although its name comes first.
    ASSERT_EQ(::chmod(File("A.DAT").c_str(), 0444), 0);
    RecordingRunner runner;
    EXPECT_TRUE(Upgrade(runner).empty());
    // Three plain files with two runs each give six lines; .gizli and ALT give none.
    ASSERT_EQ(runner.lines.size(), 6u);
    const std::vector<std::string> order{"B.DAT", "C.DAT", "A.DAT"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const maintenance::UpgradeCommands expected =
            maintenance::UpgradeCommandLines("/araclar", folder.path().string(), order[i], "Sahip");
        // Each even index holds a file's clear run, and the odd index after it holds the set run
        // of the same file.
        EXPECT_EQ(runner.lines[2 * i], expected.clear);
        EXPECT_EQ(runner.lines[2 * i + 1], expected.set);
        // Progress is reported once per file, counted from 1 over the number of files, e.g.
        // "(3/3)" for A.DAT.
        EXPECT_EQ(progress[i], "(" + std::to_string(i + 1) + "/3) " + File(order[i]) + " yükseltiliyor...");
    }
}

// Even past the window's refusal, a blank name to set never reaches the maintenance program.
TEST_F(UpgradeFolderTest, BlankOwnerNameRunsNothing) {
    folder.WriteFile("A.DAT", "a");
    // Empty text, spaces only, and quotes holding nothing or only a space all count as blank. Each
    // case returns every file as failed and runs no line.
    for (const char* owner : {"", "  ", "''", "' '"}) {
        RecordingRunner runner;
        EXPECT_EQ(Upgrade(runner, owner), std::vector<std::string>{"A.DAT"}) << owner;
        EXPECT_TRUE(runner.lines.empty()) << owner;
    }
    EXPECT_FALSE(maintenance::OwnerNameIsBlank("'x'"));
    EXPECT_FALSE(maintenance::OwnerNameIsBlank("Sahip"));
    // The setting is chosen from the folder path: a FENTAL folder gives PayrollOwnerName, and a
    // LOPREN folder gives ModuleOwnerName even when the path has trailing spaces.
    EXPECT_EQ(maintenance::OwnerSettingOf("/p/ABC/FENTAL/2024"), "PayrollOwnerName");
    EXPECT_EQ(maintenance::OwnerSettingOf("/p/ABC/LOPREN/2024  "), "ModuleOwnerName");
}

TEST_F(UpgradeFolderTest, FailedRunsNameTheirFiles) {
    folder.WriteFile("A.DAT", "a");
    folder.WriteFile("B.DAT", "b");
    folder.WriteFile("C.DAT", "c");
    struct Case {
        const char* failOn;
        bool startFails;
        std::vector<std::string> failed;
    };
    // Failing every set run fails all three files. Failing only lines naming B.DAT fails B alone.
    // A failed start fails every file. Both runs are still made for each file in every case.
    const Case cases[] = {
        {"", false, {}},
        {"-setowner", false, {"A.DAT", "B.DAT", "C.DAT"}}, // the files are left without their owner name
        {"B.DAT", false, {"B.DAT"}},
        {"", true, {"A.DAT", "B.DAT", "C.DAT"}},
    };
    for (const Case& c : cases) {
        // Aggregate order: lines starts empty, then failOn, then startFails.
        RecordingRunner runner{{}, c.failOn, c.startFails};
        EXPECT_EQ(Upgrade(runner), c.failed) << c.failOn;
        EXPECT_EQ(runner.lines.size(), 6u) << "every file gets both runs";
    }
}

// A name that would split or join the arguments is not handed to the program at all.
TEST_F(UpgradeFolderTest, NamesThatWouldChangeTheArgumentsAreNotRun) {
    folder.WriteFile("A.DAT", "a");
    // Once quoted, this name would split into extra arguments, one of them an option.
    folder.WriteFile("x\" -setowner \"y", "q");
    RecordingRunner runner;
    // Only A.DAT's two runs take place; the odd name is reported as failed without being run.
    EXPECT_EQ(Upgrade(runner), std::vector<std::string>{"x\" -setowner \"y"});
    EXPECT_EQ(runner.lines.size(), 2u);
    RecordingRunner ownerRunner;
    // An owner containing a double quote runs nothing and reports both files as failed.
    EXPECT_EQ(Upgrade(ownerRunner, "ab\"cd").size(), 2u);
    EXPECT_TRUE(ownerRunner.lines.empty());
}

TEST_F(UpgradeFolderTest, FolderWithoutPlainFilesRunsNothing) {
    folder.MakeFolder("ALT");
    RecordingRunner runner;
    EXPECT_TRUE(Upgrade(runner).empty());
    EXPECT_TRUE(runner.lines.empty());
    // Without a plain file there is no progress text either.
    EXPECT_TRUE(progress.empty());
}

TEST(FailedUpgradeText, NamesAScreenfulOfFiles) {
    std::vector<std::string> many;
    for (int i = 1; i <= 23; ++i) {
        many.push_back("F" + std::to_string(i) + ".DAT");
    }
    // Of 23 names, the text lists the first 20 and then counts the remaining 3.
    const std::string text = maintenance::FailedUpgradeText(many);
    EXPECT_NE(text.find("|F1.DAT|"), std::string::npos);
    EXPECT_NE(text.find("|F20.DAT|"), std::string::npos);
    EXPECT_EQ(text.find("F21.DAT"), std::string::npos);
    EXPECT_NE(text.find("3 dosya daha"), std::string::npos);
}

// The real program run: a stand-in named BUTIL.EXE records what it received.
class UpgradeRunTest : public ProgramFolderTest {};

TEST_F(UpgradeRunTest, MaintenanceProgramReceivesBothRunsOfEachFile) {
    MakeFolders({"ABC/FENTAL/2024", "araclar"});
    const fs::path tool = InstallStandIn("araclar/BUTIL.EXE");
    const std::string year = (Root() / "ABC/FENTAL/2024").string();
    tavlo::test::WriteText(year + "/Bordro Dosyası.DAT", "x");
    tavlo::test::EnvironmentChange fail("TAVLO_STAND_IN_FAIL_ON", "-setowner");
    // The real RunAndWait is used here, so the file name with a space and Turkish letters, and the
    // quoted owner, go through actual command-line parsing.
    const std::vector<std::string> failed = maintenance::UpgradeYearFolder(
        tool.parent_path().string(), year, "'Gizli Sahip'", [](const std::string&) {}, maintenance::RunAndWait);
    EXPECT_EQ(failed, std::vector<std::string>{"Bordro Dosyası.DAT"});
    const auto records = StandInRecords(2);
    ASSERT_EQ(records.size(), 2u);
    const std::string file = year + "/Bordro Dosyası.DAT";
    // The owner arrives as the single argument /O'Gizli Sahip' despite its space.
    EXPECT_THAT(records[0], ElementsAre(tool.string(), "-clrowner", file, "/O'Gizli Sahip'"));
    EXPECT_THAT(records[1], ElementsAre(tool.string(), "-setowner", file, "/O'Gizli Sahip'", "2"));
}

} // namespace
