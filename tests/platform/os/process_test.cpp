#include "platform/os/process.h"

#include "platform/os/paths.h"
#include "platform/os/process_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace platform::os;
using tavlo::test::EnvironmentChange;
using tavlo::test::TempFolder;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(tavlo::test::ReadText(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Polls for a line a child writes on its own time; fails the test after ten seconds.
bool WaitForLine(const fs::path& file, const std::string& line) {
    for (int i = 0; i < 1000; ++i) {
        for (const std::string& l : Lines(file)) {
            if (l == line) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

class StartTest : public ::testing::Test {
protected:
    TempFolder tmp;
    fs::path record = tmp.path() / "record.txt";
    EnvironmentChange out{"TAVLO_STAND_IN_OUT", record.c_str()};
    EnvironmentChange exitCode{"TAVLO_STAND_IN_EXIT", nullptr};
};

TEST_F(StartTest, TheChildReceivesTheSplitArgumentsAndItsNameAsWritten) {
    std::string line = Quoted(TAVLO_STAND_IN) + R"( plain "two words" a\"b Path=/app/ABC/FENTAL/2020 x /ForceRun)";
    StartResult result = StartProgram(line, true);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Lines(record), (std::vector<std::string>{TAVLO_STAND_IN, "plain", "two words", "a\"b",
                                                       "Path=/app/ABC/FENTAL/2020", "x", "/ForceRun", "--end--"}));
}

TEST_F(StartTest, StartResolvedPassesArgumentsLiterally) {
    StartResult result = StartResolved(TAVLO_STAND_IN, {"Path=/a b/c", "\"quoted\"", "", "back\\slash"}, true);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(Lines(record),
              (std::vector<std::string>{TAVLO_STAND_IN, "Path=/a b/c", "\"quoted\"", "", "back\\slash", "--end--"}));
}

TEST_F(StartTest, WaitingAnswersTheExitCodeOrTheSignal) {
    EnvironmentChange seven("TAVLO_STAND_IN_EXIT", "7");
    StartResult result = StartProgram(Quoted(TAVLO_STAND_IN), true);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 7);

    tavlo::test::WriteScript(tmp.path() / "killed.sh", "kill -TERM $$");
    result = StartResolved(tmp / "killed.sh", {}, true);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 128 + SIGTERM);
}

TEST_F(StartTest, AProgramThatCannotRunIsReportedNotStarted) {
    tavlo::test::WriteText(tmp.path() / "not_executable", "#!/bin/sh\nexit 0\n");
    tavlo::test::WriteScript(tmp.path() / "bad_interpreter", "");
    tavlo::test::WriteText(tmp.path() / "bad_interpreter", "#!/no/such/interpreter\n");
    tavlo::test::MakeFolder(tmp.path() / "a_folder");
    struct Case {
        std::string commandLine;
        int error;
    };
    const Case cases[] = {
        {"tavlo-no-such-program-anywhere arg", ENOENT},
        {Quoted(tmp / "missing") + " arg", ENOENT},
        {Quoted(tmp / "not_executable"), EACCES},
        // The exec itself fails here, in the child: the error pipe must carry it back.
        {Quoted(tmp / "bad_interpreter"), ENOENT},
        {Quoted(tmp / "a_folder"), ENOENT},
        {"", ENOENT},
        {"   ", ENOENT},
    };
    for (bool wait : {true, false}) {
        for (const Case& c : cases) {
            StartResult result = StartProgram(c.commandLine, wait);
            EXPECT_FALSE(result.started) << c.commandLine;
            EXPECT_EQ(result.error, std::strerror(c.error)) << c.commandLine << (wait ? " waiting" : "");
        }
    }
    StartResult resolved = StartResolved(tmp / "not_executable", {}, false);
    EXPECT_FALSE(resolved.started);
    EXPECT_EQ(resolved.error, std::strerror(EACCES));
    EXPECT_FALSE(fs::exists(record)) << "no child may have run";
}

TEST_F(StartTest, WithoutWaitingTheCallReturnsWhileTheProgramRunsAndLeavesNoZombie) {
    fs::path release = tmp.path() / "release";
    EnvironmentChange hold("TAVLO_STAND_IN_HOLD", release.c_str());
    StartResult result = StartProgram(Quoted(TAVLO_STAND_IN) + " detached", false);
    ASSERT_TRUE(result.started) << result.error;
    // Had the start waited, the stand-in would have given up holding and written "timeout".
    ASSERT_TRUE(WaitForLine(record, "--end--"));
    tavlo::test::WriteText(release, "");
    ASSERT_TRUE(WaitForLine(record, "released"));
    EXPECT_EQ(Lines(record)[1], "detached");
    // The program is no child of this process: nothing is left here to be reaped.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(StartTest, TheConsolesOpenFilesDoNotReachTheProgram) {
    // A descriptor opened without close-on-exec, as a library of the console might hold one.
    int fd = ::open((tmp / "held").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, 200), 200);
    ::close(fd);
    tavlo::test::WriteScript(tmp.path() / "list_fds.sh", "ls /proc/$$/fd > \"$1\"");
    StartResult result = StartResolved(tmp / "list_fds.sh", {tmp / "fds.txt"}, true);
    ::close(200);
    ASSERT_TRUE(result.started) << result.error;
    std::vector<std::string> fds = Lines(tmp.path() / "fds.txt");
    EXPECT_NE(std::find(fds.begin(), fds.end(), "0"), fds.end());
    EXPECT_EQ(std::find(fds.begin(), fds.end(), "200"), fds.end());
}

TEST_F(StartTest, RunForOutputReadsEverythingAndRequiresSuccess) {
    // More than a pipe holds: the output must be read while the program runs, not after it ended.
    tavlo::test::WriteScript(tmp.path() / "talk.sh", "i=0; while [ $i -lt 20000 ]; do echo line$i; i=$((i+1)); done");
    std::optional<std::string> output = RunForOutput(tmp / "talk.sh", {});
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        expected += "line" + std::to_string(i) + "\n";
    }
    EXPECT_EQ(output, expected);

    tavlo::test::WriteScript(tmp.path() / "fails.sh", "echo partial; exit 3");
    EXPECT_EQ(RunForOutput(tmp / "fails.sh", {}), std::nullopt);
    EXPECT_EQ(RunForOutput(tmp / "missing", {}), std::nullopt);
}

// A uniquely named program placed in the program folder, the current folder and PATH folders.
class ResolveTest : public ::testing::Test {
protected:
    void SetUp() override { name = "tavlo-probe-" + std::to_string(::getpid()); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove(inProgramFolder(), ignored);
    }
    fs::path inProgramFolder() const { return fs::path(ProgramFolder()) / name; }

    std::string name;
    TempFolder current, pathA, pathB;
};

TEST_F(ResolveTest, BareNamesSearchProgramFolderThenCurrentFolderThenPath) {
    std::string path = pathA.path().string() + ":" + pathB.path().string();
    EnvironmentChange searchPath("PATH", path.c_str());
    tavlo::test::CurrentFolderChange here(current.path());
    tavlo::test::WriteScript(inProgramFolder(), "exit 0");
    tavlo::test::WriteScript(current.path() / name, "exit 0");
    tavlo::test::WriteText(pathA.path() / name, "not executable");
    tavlo::test::WriteScript(pathB.path() / name, "exit 0");

    EXPECT_EQ(ResolveExecutable(name), inProgramFolder().string());
    fs::remove(inProgramFolder());
    EXPECT_EQ(ResolveExecutable(name), (fs::canonical(current.path()) / name).string());
    fs::remove(current.path() / name);
    // Along PATH a file that may not be executed is passed over.
    EXPECT_EQ(ResolveExecutable(name), (pathB.path() / name).string());
    fs::remove(pathB.path() / name);
    EXPECT_EQ(ResolveExecutable(name), std::nullopt);
}

TEST_F(ResolveTest, CaseIsIgnoredOnlyWhenTheExactNameIsMissing) {
    EnvironmentChange searchPath("PATH", pathA.path().c_str());
    tavlo::test::CurrentFolderChange here(current.path());
    tavlo::test::WriteScript(current.path() / "FENTAL.EXE", "exit 0");
    EXPECT_EQ(ResolveExecutable("fental.exe"), (fs::canonical(current.path()) / "FENTAL.EXE").string());
    EXPECT_EQ(ResolveExecutable("FENTAL"), std::nullopt) << "no extension is added";
    EXPECT_EQ(ResolveExecutable("FENTAL.EXE.EXE"), std::nullopt);

    tavlo::test::WriteScript(current.path() / "Fental.exe", "exit 0");
    EXPECT_EQ(ResolveExecutable("Fental.exe"), (fs::canonical(current.path()) / "Fental.exe").string());
    tavlo::test::WriteScript(pathA.path() / "lopren.exe", "exit 0");
    EXPECT_EQ(ResolveExecutable("LOPREN.EXE"), (pathA.path() / "lopren.exe").string());
}

TEST_F(ResolveTest, NamesWithAFolderPartNameThatFile) {
    EnvironmentChange searchPath("PATH", pathA.path().c_str());
    tavlo::test::CurrentFolderChange here(current.path());
    tavlo::test::MakeFolder(current.path() / "sub");
    tavlo::test::WriteScript(current.path() / "sub" / "Tool", "exit 0");
    tavlo::test::WriteScript(pathA.path() / "Tool", "exit 0");
    std::string expected = (fs::canonical(current.path()) / "sub" / "Tool").string();
    EXPECT_EQ(ResolveExecutable("sub/Tool"), expected) << "made absolute";
    EXPECT_EQ(ResolveExecutable("sub\\Tool"), expected);
    EXPECT_EQ(ResolveExecutable("sub/TOOL"), expected);
    EXPECT_EQ(ResolveExecutable((pathA.path() / "Tool").string()), (pathA.path() / "Tool").string());
    EXPECT_EQ(ResolveExecutable("other/Tool"), std::nullopt) << "a folder part is never searched along PATH";
    EXPECT_EQ(ResolveExecutable("sub"), std::nullopt) << "a folder is no program";
}

} // namespace
