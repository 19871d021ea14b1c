// What a hostile or broken server can do to a download: send without end, list a file no disk can hold,
// list names in its own code page, or find a link planted under the partial file's name.

#include "ftp_client_fixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <filesystem>

#include "platform/net/net_ftp_client.h"
#include "support/temp_folder.h"

namespace tavlo::test {
namespace {

namespace fs = std::filesystem;

const std::string kUser = kFtpTestUser;
const std::string kPassword = kFtpTestPassword;

class FtpHostileServerTest : public ::testing::Test {
protected:
    std::unique_ptr<FtpServer> Start(const std::string& mode) {
        auto server =
            mode == "real"
                ? FtpServer::Real(remote.path().string())
                : std::make_unique<FtpServer>(std::vector<std::string>{mode, remote.path().string(), kUser, kPassword});
        EXPECT_TRUE(server->Started());
        return server;
    }
    bool Sent(const RecordingClient& client, const std::string& command) const {
        for (const std::string& line : client.record.lines) {
            if (line.rfind("send " + command, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    TempFolder remote{"tavlo-ftp-remote"};
    TempFolder local{"tavlo-ftp-local"};
    TempFolder outside{"tavlo-ftp-outside"};
};

// A file listed at 20 bytes whose transfer never ends: the download stops at the first bytes beyond the
// listed size, and nothing is left on the disk.
TEST_F(FtpHostileServerTest, TransferBeyondTheListedSizeIsStopped) {
    remote.WriteFile("_Prg/K.DAT", std::string(20, 'k'));
    const auto server = Start("endless");
    RecordingClient client(server->HostAndPort());
    client.ChangeDir("/_Prg");
    client.GetRemoteFile("K.DAT", local / "K.DAT", 20);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(client.RunUntil([&] { return !client.record.errors.empty(); }, 20000)) << client.record.Joined();
    ASSERT_EQ(client.record.errors.size(), 1u);
    EXPECT_EQ(client.record.errors[0].first, "GetRemoteFile");
    EXPECT_NE(client.record.errors[0].second.find("(20 bayt) uzun gönderdi, aktarım durduruldu: K.DAT"),
              std::string::npos)
        << client.record.errors[0].second;
    EXPECT_TRUE(fs::is_empty(local.path())) << "the partial file was left";
}

// The same transfer within its listed size arrives whole.
TEST_F(FtpHostileServerTest, TransferOfTheListedSizeArrives) {
    remote.WriteFile("_Prg/K.DAT", std::string(20, 'k'));
    const auto server = Start("real");
    RecordingClient client(server->HostAndPort());
    client.ChangeDir("/_Prg");
    client.GetRemoteFile("K.DAT", local / "K.DAT", 20);
    ASSERT_TRUE(client.RunUntilDone(2)) << client.record.Joined();
    EXPECT_TRUE(client.record.errors.empty()) << client.record.Joined();
    EXPECT_EQ(ReadText(local / "K.DAT"), std::string(20, 'k'));
}

// A listed size beyond the free space of the target's disk: refused before the file is asked for.
TEST_F(FtpHostileServerTest, DownloadTheDiskCannotHoldIsRefusedBeforeItStarts) {
    remote.WriteFile("_Prg/A.DAT", "a");
    const auto server = Start("real");
    RecordingClient client(server->HostAndPort());
    client.ChangeDir("/_Prg");
    client.GetRemoteFile("A.DAT", local / "A.DAT", std::int64_t{1} << 60);
    ASSERT_TRUE(client.RunUntil([&] { return !client.record.errors.empty(); }, 10000)) << client.record.Joined();
    EXPECT_EQ(client.record.errors[0].first, "GetRemoteFile");
    EXPECT_EQ(client.record.errors[0].second.rfind("Diskte yer yok, dosya indirilmedi: A.DAT (", 0), 0u)
        << client.record.errors[0].second;
    EXPECT_FALSE(Sent(client, "RETR")) << client.record.Joined();
    EXPECT_TRUE(fs::is_empty(local.path()));
}

// A server that lists "Yardım.hlp" in Windows-1254 bytes finds it under those bytes; the listing shows the
// name in UTF-8, and the file after it is reached as well.
TEST_F(FtpHostileServerTest, FileIsAskedForUnderTheBytesTheServerListed) {
    remote.WriteFile("_Prg/Yard\xFDm.hlp", "yardim");
    remote.WriteFile("_Prg/Z.DAT", "z");
    const auto server = Start("raw");
    RecordingClient client(server->HostAndPort());
    std::vector<platform::net::DirListingEntry> listed;
    client.onDone = [&](const std::string& command) {
        if (command == "changedir") {
            client.GetDirListing("");
        } else if (command == "getdirlisting") {
            listed.assign(client.DIRLISTINGQ.begin(), client.DIRLISTINGQ.end());
            for (const auto& entry : listed) {
                client.GetRemoteFile(entry.RAWNAME, local / entry.NAME, entry.SIZE);
            }
        }
    };
    client.ChangeDir("/_Prg");
    ASSERT_TRUE(client.RunUntilDone(4)) << client.record.Joined();
    EXPECT_TRUE(client.record.errors.empty()) << client.record.Joined();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].NAME, "Yardım.hlp");
    EXPECT_EQ(listed[0].RAWNAME, "Yard\xFDm.hlp");
    EXPECT_EQ(ReadText(local / "Yardım.hlp"), "yardim");
    EXPECT_EQ(ReadText(local / "Z.DAT"), "z");
}

// A link planted under the hidden partial name (to a file outside, or to nowhere) is replaced, never
// written through.
TEST_F(FtpHostileServerTest, LinkPlantedUnderThePartialNameIsNotFollowed) {
    remote.WriteFile("_Prg/A.DAT", "sunucudan");
    remote.WriteFile("_Prg/B.DAT", "sunucudan");
    outside.WriteFile("hedef.txt", "dokunulmaz");
    fs::create_symlink(outside / "hedef.txt", local / ".A.DAT.part");
    fs::create_symlink(outside / "yok.txt", local / ".B.DAT.part");
    const auto server = Start("real");
    RecordingClient client(server->HostAndPort());
    client.ChangeDir("/_Prg");
    client.GetRemoteFile("A.DAT", local / "A.DAT", 9);
    client.GetRemoteFile("B.DAT", local / "B.DAT", 9);
    ASSERT_TRUE(client.RunUntilDone(3)) << client.record.Joined();
    EXPECT_TRUE(client.record.errors.empty()) << client.record.Joined();
    EXPECT_EQ(ReadText(outside / "hedef.txt"), "dokunulmaz");
    EXPECT_FALSE(fs::exists(outside / "yok.txt"));
    EXPECT_EQ(ReadText(local / "A.DAT"), "sunucudan");
    EXPECT_EQ(ReadText(local / "B.DAT"), "sunucudan");
    EXPECT_FALSE(fs::is_symlink(local / ".A.DAT.part"));
}

} // namespace
} // namespace tavlo::test
