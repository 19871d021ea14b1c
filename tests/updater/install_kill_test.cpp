// The install killed at random moments: every program file is afterwards whole, its old or its new version,
// and never missing.

#include "core/data/file_managers.h"
#include "core/data/get_parameter.h"
#include "core/data/globals.h"
#include "core/data/parameter_names.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "support/temp_folder.h"
#include "updater/install_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> kFiles = {"PROGRAM.EXE", "VERI.DAT"};

std::string Contents(const std::string& name, const char* version, std::size_t size) {
    std::string bytes = std::string(version) + ":" + name + ":";
    while (bytes.size() < size) {
        bytes += static_cast<char>('a' + bytes.size() % 26);
    }
    return bytes;
}

std::string OldVersion(const std::string& name) {
    return Contents(name, "eski", 16 * 1024);
}

std::string NewVersion(const std::string& name) {
    return Contents(name, "yeni", 24 * 1024);
}

class InstallKillTest : public testing::Test {
protected:
    void SetUp() override {
        ClearGlobals();
        platform::settings::Deployment().ownerName = "kesinti-testi";
        KillFileManagers();
        BuildFileManagers();
        // The parameter file is made and its key derived once here, so every forked install starts at once.
        Glo.ParametreFile = parameters_ / "Parametre.DAT";
        GetParameter(parameter_names::YedekAdedi);
    }
    void TearDown() override { KillFileManagers(); }

    tavlo::test::TempFolder parameters_{"tavlo-kill-parameters"};

    // The folder afresh: old program files, their new versions in the updater folder.
    void Prepare(const tavlo::test::TempFolder& folder) {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            std::filesystem::remove_all(entry.path());
        }
        folder.MakeFolders({"OrvakUpdate/Archive"});
        for (const std::string& name : kFiles) {
            folder.WriteFile(name, OldVersion(name));
            folder.WriteFile("OrvakUpdate/" + name, NewVersion(name));
        }
    }

    // Forks the installing process (it shares this process's data layer, the owner name's key already
    // derived) and waits until its install begins; answers it and the read end of its output.
    pid_t Start(const tavlo::test::TempFolder& folder, int& output) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            return -1;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            ::_exit(RunInstall(folder.path().string(), pipeEnds[1]));
        }
        ::close(pipeEnds[1]);
        output = pipeEnds[0];
        char ready = 0;
        if (::read(output, &ready, 1) != 1 || ready != 'R') {
            ADD_FAILURE() << "the installing process did not start its install";
        }
        return child;
    }

    // The child: the install of an update run over the files, "R" before it and "D" after it.
    static int RunInstall(const std::string& root, int output) {
        if (::chdir(root.c_str()) != 0) {
            return 2;
        }
        if (::write(output, "R", 1) != 1) {
            return 2;
        }
        for (const std::string& name : kFiles) {
            updater::InstallJob job;
            job.downloaded = platform::os::JoinPath(root, "OrvakUpdate", name);
            job.local = platform::os::JoinPath(root, name);
            job.archiveFolder = platform::os::JoinPath(root, "OrvakUpdate", "Archive") + platform::os::kSeparator;
            updater::InstallFile(job, {});
        }
        return ::write(output, "D", 1) == 1 ? 0 : 2;
    }

    static bool Finished(int output) {
        char done = 0;
        return ::read(output, &done, 1) == 1 && done == 'D';
    }
};

TEST_F(InstallKillTest, EveryFileWholeAtEveryKill) {
    // One uninterrupted install first: how long the install takes, and that it installs everything.
    std::chrono::microseconds installTime{0};
    {
        tavlo::test::TempFolder folder("tavlo-kill");
        Prepare(folder);
        int output = -1;
        const pid_t child = Start(folder, output);
        ASSERT_GT(child, 0);
        const auto start = Clock::now();
        EXPECT_TRUE(Finished(output));
        installTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(output);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (const std::string& name : kFiles) {
            EXPECT_EQ(tavlo::test::ReadText(folder / name), NewVersion(name)) << name;
        }
    }
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, installTime.count() * 11 / 10);
    constexpr int kRuns = 100;
    const auto deadline = Clock::now() + std::chrono::seconds(200);
    int runs = 0;
    int oldSeen = 0;
    int newSeen = 0;
    tavlo::test::TempFolder folder("tavlo-kill");
    for (; runs < kRuns && Clock::now() < deadline; ++runs) {
        Prepare(folder);
        int output = -1;
        const pid_t child = Start(folder, output);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(output);
        for (const std::string& name : kFiles) {
            const std::string bytes = tavlo::test::ReadText(folder / name);
            const bool isOld = bytes == OldVersion(name);
            const bool isNew = bytes == NewVersion(name);
            ASSERT_TRUE(isOld || isNew) << name << " is " << (bytes.empty() ? "missing" : "half-written")
                                        << " after a kill in run " << runs << " (seed " << seed << ")";
            oldSeen += isOld ? 1 : 0;
            newSeen += isNew ? 1 : 0;
        }
    }
    EXPECT_GE(runs, 100) << "too few runs in the time allowed";
    // The kills fell inside the install, not all before or after it.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}

} // namespace
