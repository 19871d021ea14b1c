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
#include <optional>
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

namespace {

constexpr uid_t kOtherUser = 65534; // 'nobody': a second user on every system

// Runs the overwrite probe, as this user or as another, and answers whether it wrote the whole file.
bool OverwriteInPlace(const fs::path& target, const fs::path& source, std::optional<uid_t> asUser) {
    std::vector<std::string> args = {TAVLO_OVERWRITE_PROBE, target.string(), source.string()};
    if (asUser) {
        args.push_back(std::to_string(*asUser));
    }
    const StartResult run = StartResolved(args[0], {args.begin() + 1, args.end()}, true);
    return run.started && run.exitCode == 0;
}

class SealedCopyTest : public ::testing::Test {
protected:
    TempFolder tmp;
    fs::path record = tmp.path() / "record.txt";
    fs::path module = tmp.path() / "module";
    fs::path intruder = tmp.path() / "intruder";
};

// The bytes a sealed copy took are the bytes that start, whoever writes into the file after the copy was
// made: its owner, or another user the file's permissions let write it. Started from the file's own
// descriptor instead, the same write makes the intruder's bytes run, which is the attack the copy stops.
TEST_F(SealedCopyTest, WritesIntoTheFileAfterTheCopyNeverReachTheStart) {
    struct Case {
        const char* writer;
        std::optional<uid_t> user;
        fs::perms mode;
    };
    const Case cases[] = {{"its owner", std::nullopt, fs::perms::owner_all},
                          {"another user", kOtherUser, fs::perms::all}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        if (c.user && ::geteuid() != 0) {
            GTEST_SKIP() << "a second user needs a console that runs as root";
        }
        fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        // Scripts, so that the start from the copy needs the descriptor through the exec.
        tavlo::test::WriteScript(intruder, "#!/bin/sh\necho intruder >> '" + record.string() + "'\n");

        for (const bool sealed : {true, false}) {
            SCOPED_TRACE(sealed ? "sealed copy" : "the file's own descriptor");
            tavlo::test::WriteScript(module, "#!/bin/sh\necho checked >> '" + record.string() + "'\n");
            fs::permissions(module, c.mode);
            const OpenProgram file(module.string());
            const OpenProgram copy = file.SealedCopy();
            ASSERT_TRUE(copy.isOpen()) << copy.error();
            ASSERT_TRUE(OverwriteInPlace(module, intruder, c.user));
            fs::remove(record);
            const StartResult run = StartOpened(sealed ? copy : file, {}, true);
            ASSERT_TRUE(run.started) << run.error;
            EXPECT_EQ(Lines(record), std::vector<std::string>{sealed ? "checked" : "intruder"});
        }
    }
}

TEST_F(SealedCopyTest, TheCopyCannotBeWrittenAndStartsABinaryUnderTheFilesPath) {
    fs::copy_file(TAVLO_STAND_IN, module);
    const OpenProgram copy = OpenProgram(module.string()).SealedCopy();
    ASSERT_TRUE(copy.isOpen()) << copy.error();
    const std::string self = "/proc/self/fd/" + std::to_string(copy.descriptor());
    {
        // Even a descriptor that may write cannot change a byte; it is closed before the start, which a
        // descriptor open for writing would keep from starting the copy.
        const int writer = ::open(self.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0) << std::strerror(errno);
        EXPECT_EQ(::pwrite(writer, "x", 1, 0), -1);
        EXPECT_EQ(errno, EPERM);
        EXPECT_EQ(::ftruncate(writer, 1), -1);
        ::close(writer);
    }
    EXPECT_EQ(::write(copy.descriptor(), "x", 1), -1);
    EnvironmentChange out{"TAVLO_STAND_IN_OUT", record.c_str()};
    const StartResult run = StartOpened(copy, {"Path=a b"}, true);
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(Lines(record), (std::vector<std::string>{module.string(), "Path=a b", "--end--"}));
}

// Who besides the owner may write the file: group or others refuse it with the reason; the owner alone, or
// read and run rights for all, do not.
TEST_F(SealedCopyTest, AFileOthersMayWriteIsNamedWithTheReason) {
    tavlo::test::WriteScript(module, "#!/bin/sh\n");
    struct Case {
        fs::perms mode;
        const char* reason;
    };
    const Case cases[] = {
        {fs::perms::owner_all, ""},
        {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
             fs::perms::others_exec,
         ""},
        {fs::perms::owner_all | fs::perms::group_write, "The file may be written by the users of its group"},
        {fs::perms::owner_all | fs::perms::others_write, "The file may be written by every user"},
        {fs::perms::all, "The file may be written by every user"}};
    for (const Case& c : cases) {
        fs::permissions(module, c.mode);
        EXPECT_EQ(OpenProgram(module.string()).openToOtherWriters(), c.reason) << static_cast<int>(c.mode);
    }
}

} // namespace
