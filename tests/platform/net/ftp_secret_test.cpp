#include "ftp_client_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/command_line.h"
#include "support/temp_folder.h"

namespace tavlo::test {
namespace {

// Catches what the process writes to standard error (the debug output) for the life of the object.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const std::string& file) : file_(file) {
        ::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardErrorCapture() { Stop(); }
    std::string Stop() {
        if (saved_ >= 0) {
            ::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        return ReadText(file_);
    }

private:
    std::string file_;
    int saved_ = -1;
};

// A wrong password, then a whole session (folder, listing, download, quit), under each logging switch:
// the password is in no conversation line, no error text and no debug output line.
TEST(FtpSecret, ThePasswordReachesNoOutputUnderAnyLoggingSwitch) {
    TempFolder remote("tavlo-ftp-remote");
    TempFolder local("tavlo-ftp-local");
    remote.WriteFile("_Prg/A.DAT", "a");
    std::unique_ptr<FtpServer> server = FtpServer::Real(remote.path().string());
    ASSERT_TRUE(server->Started());
    const std::string savedCommandLine = platform::os::CommandLine();
    for (const char* switches : {"/netall", "/nettalklog", "/neterrors", "/nettalklogerrors", "/netnolog", ""}) {
        SCOPED_TRACE(switches);
        platform::os::SetCommandLine(std::string("tavlo ") + switches);
        StandardErrorCapture capture(local / "stderr.txt");
        std::string outputs;
        {
            RecordingClient wrong(server->HostAndPort(), std::string(kFtpTestPassword) + "x");
            wrong.ChangeDir("/_Prg");
            ASSERT_TRUE(wrong.RunUntilDone(1));
            ASSERT_EQ(wrong.record.errors.size(), 1u);
            outputs += wrong.record.Joined();
        }
        RecordingClient client(server->HostAndPort());
        client.onDone = [&](const std::string& command) {
            if (command == "changedir") {
                client.GetDirListing("");
            } else if (command == "getdirlisting") {
                client.GetRemoteFile("A.DAT", local / "A.DAT");
            } else if (command == "getremotefile") {
                client.Quit();
            }
        };
        client.ChangeDir("/_Prg");
        ASSERT_TRUE(client.RunUntilDone(4)) << client.record.Joined();
        outputs += client.record.Joined();
        const std::string debug = capture.Stop();
        EXPECT_EQ(outputs.find(kFtpTestPassword), std::string::npos) << outputs;
        EXPECT_EQ(debug.find(kFtpTestPassword), std::string::npos) << debug;
        EXPECT_NE(outputs.find("send PASS ********\r\n"), std::string::npos);
        // The switch decides how much reaches the debug output, so the check above looked at real lines.
        const std::string_view s(switches);
        const bool all = s == "/netall" || s == "/nettalklog";
        EXPECT_EQ(debug.find(">>PASS ********") != std::string::npos, all) << debug;
        EXPECT_EQ(debug.find("Hata (ChangeDir)") != std::string::npos, s != "/netnolog") << debug;
    }
    platform::os::SetCommandLine(savedCommandLine);
}

// A server whose refusal repeats the password: the password is masked in the reply line, in the error text
// and in the debug output of the whole conversation.
TEST(FtpSecret, APasswordTheServerEchoesIsMaskedEverywhere) {
    TempFolder remote("tavlo-ftp-remote");
    TempFolder local("tavlo-ftp-local");
    FtpServer server({"echo", remote.path().string(), kFtpTestUser, kFtpTestPassword});
    ASSERT_TRUE(server.Started());
    const std::string savedCommandLine = platform::os::CommandLine();
    platform::os::SetCommandLine("tavlo /netall");
    StandardErrorCapture capture(local / "stderr.txt");
    RecordingClient client(server.HostAndPort());
    client.ChangeDir("/_Prg");
    ASSERT_TRUE(client.RunUntil([&] { return !client.record.errors.empty(); }, 10000)) << client.record.Joined();
    const std::string debug = capture.Stop();
    platform::os::SetCommandLine(savedCommandLine);
    const std::string outputs = client.record.Joined();
    EXPECT_EQ(outputs.find(kFtpTestPassword), std::string::npos) << outputs;
    EXPECT_EQ(debug.find(kFtpTestPassword), std::string::npos) << debug;
    EXPECT_NE(outputs.find("reply 530 Login incorrect for password ********, try again."), std::string::npos)
        << outputs;
    EXPECT_NE(client.record.errors[0].second.find("password ********"), std::string::npos)
        << client.record.errors[0].second;
    EXPECT_NE(debug.find("530 Login incorrect for password ********"), std::string::npos) << debug;
}

} // namespace
} // namespace tavlo::test
