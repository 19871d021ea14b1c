/*
 * Runs the probe executable as a separate process in the test's folder, with its standard error
 * sent to a file, and checks the exit status, the logged lines and the settings file. This covers
 * what only a whole process shows: the frame lines at its very start and end, a main window
 * refused because another copy runs, and the deployment checks that end the process with status 2.
 */
#include "app_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <vector>

namespace {

struct ProcessResult {
    int status = -1;
    std::string stderrText;
};

class ProgramProcess : public ProgramFolder {
protected:
    // Runs the stand-in console in the test's folder, its standard error into a file.
    ProcessResult RunProbe(std::vector<std::string> args) {
        const std::string errFile = folder_ / "stderr.txt";
        // TAVLO_PROBE gives the probe executable's path, which becomes argv[0].
        args.insert(args.begin(), TAVLO_PROBE);
        std::vector<char*> argv;
        for (auto& arg : args) {
            // The pointers point into args, which stays alive in this frame until execv has copied
            // them.
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // In the child, standard error is sent to the file before the probe replaces the
            // process.
            const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ProcessResult result;
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A probe killed by a signal counts as -1, which no test expects.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.stderrText = ReadBytes(errFile);
        std::filesystem::remove(errFile);
        return result;
    }
};

const std::string kStarting = "[Nettalk Template] Application Starting " + std::string(73, '=') + "\n";
const std::string kClosing = "[Nettalk Template] Application Closing " + std::string(74, '=') + "\n";

TEST_F(ProgramProcess, ANormalRunStartsWithTheStartingLineAndEndsWithTheClosingLine) {
    const ProcessResult run = RunProbe({"/DEBUG"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stderrText.rfind(kStarting, 0), 0u) << run.stderrText;
    ASSERT_GE(run.stderrText.size(), kClosing.size());
    EXPECT_EQ(run.stderrText.substr(run.stderrText.size() - kClosing.size()), kClosing) << run.stderrText;
    EXPECT_NE(run.stderrText.find("(probe window)"), std::string::npos);
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Preserved]\r\nGlo:RunMany=0\r\nGlo:BUTIL_Path=\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n");
}

TEST_F(ProgramProcess, WithNetnologNothingButTheWindowWrites) {
    const ProcessResult run = RunProbe({"/netnolog"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stderrText, "(probe window)\n");
}

TEST_F(ProgramProcess, AMainWindowRefusedForAnotherCopyEndsInOrderAndWritesNothingBack) {
    const std::string before = "[Preserved]\r\nGlo:RunMany=7\r\n";
    WriteBytes(SettingsFile(), before);
    const ProcessResult run = RunProbe({"--another-copy"});
    EXPECT_EQ(run.status, 0);
    // The refused window leaves the settings file byte for byte as it was, but the stop steps
    // still write their closing line.
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    EXPECT_NE(run.stderrText.find("Application Closing"), std::string::npos)
        << "the stop steps run: " << run.stderrText;
}

TEST_F(ProgramProcess, AnUnsafeOrMissingDeploymentEndsWithATurkishMessage) {
    // Readable by other users, so the program refuses the deployment file and ends with status 2.
    ASSERT_EQ(::chmod(deployment_.c_str(), 0644), 0);
    const ProcessResult open = RunProbe({});
    EXPECT_EQ(open.status, 2);
    EXPECT_NE(open.stderrText.find("Kurulum ayarları dosyasını sahibinden başka kullanıcılar da okuyabiliyor"),
              std::string::npos)
        << open.stderrText;
    // The message must not show the password held in the deployment file.
    EXPECT_EQ(open.stderrText.find("s3cr3t"), std::string::npos);

    std::filesystem::remove(deployment_);
    const ProcessResult missing = RunProbe({});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.stderrText.find("Kurulum ayarları dosyası bulunamadı"), std::string::npos) << missing.stderrText;
    // Both refusals come before the program creates the settings file.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

} // namespace
