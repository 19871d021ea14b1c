// The console seen from outside: a real process on a program folder of its own gets SIGTERM or SIGHUP while
// its main window runs, and leaves through its normal stop steps; a second copy started beside it leaves
// through them too, without opening a window or writing the settings file.

#include "platform/settings/ini_file.h"
#include "support/temp_folder.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUnset = "<none>";

class SessionEndTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "ABC" / "FENTAL" / "2021");
        // The program folder is the executable's: the console's files are made in the temporary folder. A
        // file name of its own keeps the running-copy check from finding another console.
        program_ = root_ / ("tavlo-" + root_.filename().string().substr(std::string("tavlo-session-").size()));
        fs::copy_file(TAVLO_SESSION_END_PROBE, program_);
        const fs::path deployment = root_ / "tavlo-deployment.ini";
        std::ofstream(deployment) << "[Deployment]\nOwnerName=oturum-testi\nSupportEmail=destek@example.com\n";
        fs::permissions(deployment, fs::perms::owner_read | fs::perms::owner_write);
    }
    void TearDown() override {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    void Start() { StartCopy(process_, root_ / "painted"); }

    // A copy of the console that marks its first paint in paintMark.
    void StartCopy(QProcess& process, const fs::path& paintMark) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("TAVLO_DEPLOYMENT");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TAVLO_PAINT_MARK", QString::fromStdString(paintMark.string()));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(root_.string()));
        process.start(QString::fromStdString(program_.string()), {});
    }

    bool WaitForWindow() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(root_ / "painted") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return fs::exists(root_ / "painted");
    }

    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string Setting(const char* section, const char* entry) const {
        return platform::settings::ReadIniValue(section, entry, kUnset, (root_ / "tavlo.INI").string());
    }

    tavlo::test::TempFolder folder_{"tavlo-session"};
    const fs::path& root_ = folder_.path();
    fs::path program_;
    QProcess process_;
};

TEST_P(SessionEndTest, SignalClosesTheWindowAndTheStopStepsRun) {
    Start();
    ASSERT_TRUE(WaitForWindow()) << process_.readAllStandardError().toStdString();
    EXPECT_FALSE(fs::exists(root_ / "tavlo.INI") && Setting("Main", "XPos") != kUnset)
        << "the position is written only when the window closes";
    ASSERT_EQ(::kill(static_cast<pid_t>(process_.processId()), GetParam()), 0);
    ASSERT_TRUE(process_.waitForFinished(30000));
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit) << process_.readAllStandardError().toStdString();
    EXPECT_EQ(process_.exitCode(), 0);
    for (const char* entry : {"XPos", "YPos", "Width", "Height"}) {
        EXPECT_NE(Setting("Main", entry), kUnset) << entry;
    }
    EXPECT_EQ(Setting("Preserved", "Glo:RunMany"), "0");
    EXPECT_NE(Setting("Preserved", "Glo:BUTIL_Path"), kUnset);
    EXPECT_EQ(Setting("Main", "sz::List_Zoom"), "0");
}

using SecondCopyTest = SessionEndTest;

// The second copy's window refuses to open; the program then ends in order (the start-stop trace writes its
// closing line, which an immediate exit never did) with exit code 0, and leaves the settings file as it was.
TEST_F(SecondCopyTest, LeavesInOrderWithoutAWindowAndWithoutWritingTheSettingsFile) {
    const fs::path settings = root_ / "tavlo.INI";
    std::ofstream(settings, std::ios::binary) << "[Main]\r\nXPos=40\r\n";
    Start();
    ASSERT_TRUE(WaitForWindow()) << process_.readAllStandardError().toStdString();
    const std::string before = Bytes(settings);
    const auto changedAt = fs::last_write_time(settings);

    QProcess second;
    StartCopy(second, root_ / "second-painted");
    ASSERT_TRUE(second.waitForFinished(30000));
    const std::string errors = second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(second.exitCode(), 0) << errors;
    EXPECT_FALSE(fs::exists(root_ / "second-painted"));
    EXPECT_NE(errors.find("Application Closing"), std::string::npos) << "the stop steps did not run: " << errors;
    EXPECT_EQ(Bytes(settings), before);
    EXPECT_EQ(fs::last_write_time(settings), changedAt) << "the settings file was rewritten";
}

// The program from its start to its close, twice: the first run writes the settings file, the second, which
// changes nothing, must leave it as it was, since every rewrite costs a copy, an fsync and a rename.
using SettingsFileRewrites = SessionEndTest;

TEST_F(SettingsFileRewrites, ARestartThatChangesNothingLeavesTheSettingsFileUntouched) {
    const fs::path settings = root_ / "tavlo.INI";
    struct stat first {};
    for (int run = 0; run < 2; ++run) {
        fs::remove(root_ / "painted");
        Start();
        ASSERT_TRUE(WaitForWindow()) << process_.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(process_.processId()), SIGTERM), 0);
        ASSERT_TRUE(process_.waitForFinished(30000));
        ASSERT_EQ(process_.exitCode(), 0) << process_.readAllStandardError().toStdString();
        struct stat now {};
        ASSERT_EQ(::stat(settings.c_str(), &now), 0);
        if (run == 0) {
            first = now;
            ASSERT_NE(Setting("Main", "XPos"), kUnset);
            // A rewrite moves the change time; a moment between the runs makes that visible on any clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        EXPECT_EQ(now.st_ino, first.st_ino) << "the file was replaced";
        EXPECT_EQ(now.st_ctim.tv_sec, first.st_ctim.tv_sec) << "the file was written";
        EXPECT_EQ(now.st_ctim.tv_nsec, first.st_ctim.tv_nsec) << "the file was written";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndTest, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& test) {
                             return test.param == SIGTERM ? std::string("Term") : std::string("Hangup");
                         });

} // namespace
