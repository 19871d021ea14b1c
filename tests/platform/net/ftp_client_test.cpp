#include "ftp_client_fixture.h"

#include <gtest/gtest.h>

#include <QProgressBar>

#include "platform/net/ftp_client.h"
#include "support/temp_folder.h"

namespace tavlo::test {
namespace {

using platform::net::DirListingEntry;
using platform::net::kAttribFolder;

// The remote tree of the update server: "/_Prg" with two files and a folder, "/_Public" with one file.
class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        remote.WriteFile("_Prg/PROG.EXE", std::string(200000, 'p'));
        remote.WriteFile("_Prg/Kur Ş.dll", "dll bytes");
        remote.MakeFolder("_Prg/Alt");
        remote.WriteFile("_Public/Ortak.txt", "ortak");
        server = FtpServer::Real(remote.path().string());
        ASSERT_TRUE(server->Started());
    }

    TempFolder remote{"tavlo-ftp-remote"};
    TempFolder local{"tavlo-ftp-local"};
    std::unique_ptr<FtpServer> server;
};

TEST_F(FtpClientTest, ChangeDirLogsInListsAndDownloadsOnOneConnection) {
    RecordingClient client(server->HostAndPort());
    QProgressBar progress;
    client.PROGRESSCONTROL = &progress;
    client.onDone = [&](const std::string& command) {
        if (command == "changedir") {
            client.GetDirListing("");
        } else if (command == "getdirlisting") {
            client.GetRemoteFile("PROG.EXE", local / "PROG.EXE");
        }
    };
    client.ChangeDir("/_Prg");
    ASSERT_TRUE(client.RunUntilDone(3)) << client.record.Joined();
    EXPECT_TRUE(client.record.errors.empty()) << client.record.Joined();
    EXPECT_EQ(client.record.done, (std::vector<std::string>{"changedir", "getdirlisting", "getremotefile"}));
    EXPECT_FALSE(client.record.offThread);

    std::vector<std::string> names;
    for (const DirListingEntry& entry : client.DIRLISTINGQ) {
        names.push_back(entry.NAME + (entry.ATTRIB == kAttribFolder ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Alt/", "Kur Ş.dll", "PROG.EXE"}));
    EXPECT_EQ(ReadText(local / "PROG.EXE"), std::string(200000, 'p'));
    EXPECT_EQ(progress.value(), 100);

    const std::string all = client.record.Joined();
    EXPECT_EQ(client.record.lines.front(), "process 7") << all;
    EXPECT_NE(all.find("reply 220 test server ready\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("send PASS ********\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("send MLSD\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("send TYPE I\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("send PASV\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("send RETR PROG.EXE\r\n"), std::string::npos) << all;
    EXPECT_EQ(all.find(kFtpTestPassword), std::string::npos) << all;
    // One control connection for the three operations.
    EXPECT_EQ(std::count(client.record.lines.begin(), client.record.lines.end(), "process 7"), 1) << all;
    EXPECT_EQ(std::count(client.record.lines.begin(), client.record.lines.end(), "data 7"), 2) << all;
    EXPECT_EQ(std::count(client.record.lines.begin(), client.record.lines.end(), "data closed"), 2) << all;
    std::cerr << all;
}

} // namespace
} // namespace tavlo::test
