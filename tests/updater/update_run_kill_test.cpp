// Whole update runs, each a process of its own against a real server on loopback, killed at random moments
// of the download and the install: one more run afterwards leaves every program file its new version and
// nothing of the updater's own work behind.

#include "support/ftp_server_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ProgramFile {
    std::string remote; // below the server's root
    std::string local;  // the name in the program folder
    bool heldLocally;   // an old version lies in the program folder before the run
};

const std::vector<ProgramFile> kFiles = {
    {"_Prg/VERI1.DAT", "VERI1.DAT", true},
    {"_Public/VERI2.DAT", "VERI2.DAT", true},
    {"_Public/VERI3.DAT", "VERI3.DAT", false},
};

std::string Version(const std::string& name, const char* version, std::size_t size) {
    std::string bytes = std::string(version) + ":" + name + ":";
    while (bytes.size() < size) {
        bytes += static_cast<char>('a' + bytes.size() % 26);
    }
    return bytes;
}

// Of the same size as the new one: only the register tells the two apart, as with a changed file whose
// size stayed.
std::string OldVersion(const std::string& name) {
    return Version(name, "eski", 3 * 1024 * 1024);
}

std::string NewVersion(const std::string& name) {
    return Version(name, "yeni", 3 * 1024 * 1024);
}

// What a kill left in the folder, to say where it fell.
struct KillPoint {
    bool partial = false; // a download was in flight
    bool staged = false;  // an install was in flight
    int installed = 0;    // program files already at their new version
};

class UpdateRunKillTest : public testing::Test {
protected:
    void SetUp() override {
        for (const ProgramFile& file : kFiles) {
            remote_.WriteFile(file.remote, NewVersion(file.local));
        }
        server_ = tavlo::test::FtpServer::Real(remote_.path().string());
        ASSERT_TRUE(server_->Started());
    }

    void Prepare() const {
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            fs::remove_all(entry.path());
        }
        for (const ProgramFile& file : kFiles) {
            if (file.heldLocally) {
                folder_.WriteFile(file.local, OldVersion(file.local));
            }
        }
    }

    // Starts one run; answers its process and the read end of its output.
    pid_t Start(int& output) const {
        int ends[2];
        if (::pipe(ends) != 0) {
            return -1;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        const std::string folder = folder_.path().string();
        const std::string host = server_->HostAndPort();
        std::vector<char*> arguments = {const_cast<char*>(UPDATER_RUN_PROBE),
                                        const_cast<char*>(folder.c_str()),
                                        const_cast<char*>(host.c_str()),
                                        const_cast<char*>(tavlo::test::kFtpTestUser),
                                        const_cast<char*>(tavlo::test::kFtpTestPassword),
                                        nullptr};
        pid_t child = -1;
        if (posix_spawn(&child, UPDATER_RUN_PROBE, &actions, nullptr, arguments.data(), environ) != 0) {
            child = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        output = ends[0];
        return child;
    }

    // Reads the next signal letter of a run; 0 at the end of its output.
    static char Next(int output) {
        char letter = 0;
        while (::read(output, &letter, 1) == 1) {
            if (letter != '\n') {
                return letter;
            }
        }
        return 0;
    }

    // One run to its end; answers whether it ended by itself.
    bool RunToTheEnd() const {
        int output = -1;
        const pid_t child = Start(output);
        if (child <= 0) {
            return false;
        }
        const bool connected = Next(output) == 'C';
        const bool done = connected && Next(output) == 'D';
        ::close(output);
        int status = 0;
        ::waitpid(child, &status, 0);
        return done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    KillPoint Look() const {
        KillPoint point;
        const fs::path root = folder_.path();
        for (const fs::path& folder : {root, root / "OrvakUpdate", root / "OrvakUpdate" / "Archive"}) {
            if (!fs::is_directory(folder)) {
                continue;
            }
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                point.partial = point.partial || (name.front() == '.' && name.ends_with(".part"));
                point.staged = point.staged || name.find(".tavlo-") != std::string::npos;
            }
        }
        for (const ProgramFile& file : kFiles) {
            point.installed += tavlo::test::ReadText(folder_ / file.local) == NewVersion(file.local) ? 1 : 0;
        }
        return point;
    }

    tavlo::test::TempFolder remote_{"tavlo-kill-server"};
    tavlo::test::TempFolder folder_{"tavlo-kill-run"};
    std::unique_ptr<tavlo::test::FtpServer> server_;
};

TEST_F(UpdateRunKillTest, OneMoreRunAfterAnyKillLeavesEveryFileNewAndNoLeftover) {
    // One run uninterrupted first: that the run installs everything, and how long its transfer and install take.
    Prepare();
    std::chrono::microseconds runTime{0};
    {
        int output = -1;
        const pid_t child = Start(output);
        ASSERT_GT(child, 0);
        ASSERT_EQ(Next(output), 'C');
        const auto start = Clock::now();
        EXPECT_EQ(Next(output), 'D');
        runTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        ::close(output);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(Look().installed, static_cast<int>(kFiles.size()));
    }
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, runTime.count() * 11 / 10);
    constexpr int kRuns = 55;
    const auto deadline = Clock::now() + std::chrono::seconds(250);
    int runs = 0;
    int inDownload = 0;
    int inInstall = 0;
    int someInstalled = 0;
    int noneInstalled = 0;
    int allInstalled = 0;
    for (; runs < kRuns && Clock::now() < deadline; ++runs) {
        Prepare();
        int output = -1;
        const pid_t child = Start(output);
        ASSERT_GT(child, 0);
        ASSERT_EQ(Next(output), 'C') << "run " << runs;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(output);
        const KillPoint point = Look();
        inDownload += point.partial ? 1 : 0;
        inInstall += point.staged ? 1 : 0;
        noneInstalled += point.installed == 0 ? 1 : 0;
        someInstalled += point.installed > 0 && point.installed < static_cast<int>(kFiles.size()) ? 1 : 0;
        allInstalled += point.installed == static_cast<int>(kFiles.size()) ? 1 : 0;

        ASSERT_TRUE(RunToTheEnd()) << "the run after the kill did not end by itself (run " << runs << ", seed " << seed
                                   << ")";
        for (const ProgramFile& file : kFiles) {
            ASSERT_EQ(tavlo::test::ReadText(folder_ / file.local), NewVersion(file.local))
                << file.local << " after the kill of run " << runs << " (seed " << seed << ")";
        }
        const KillPoint after = Look();
        ASSERT_FALSE(after.partial) << "a partial download was left (run " << runs << ", seed " << seed << ")";
        ASSERT_FALSE(after.staged) << "a staged copy was left (run " << runs << ", seed " << seed << ")";
        for (const ProgramFile& file : kFiles) {
            ASSERT_FALSE(fs::exists(folder_.path() / "OrvakUpdate" / file.local))
                << file.local << " still waits in the updater folder (run " << runs << ", seed " << seed << ")";
        }
    }
    std::cout << "kills: " << runs << ", with a download in flight " << inDownload << ", with an install in flight "
              << inInstall << "; before any file was installed " << noneInstalled << ", with some installed "
              << someInstalled << ", after all were installed " << allInstalled << "; seed " << seed
              << "; uninterrupted transfer and install " << runTime.count() / 1000 << " ms\n";
    RecordProperty("kills", runs);
    EXPECT_GE(runs, 50) << "too few runs in the time allowed";
    // The kills fell inside the download and inside the install, not all before or after them.
    EXPECT_GT(inDownload, 0);
    EXPECT_GT(noneInstalled + someInstalled, 0);
    EXPECT_GT(someInstalled + allInstalled, 0);
}

} // namespace
