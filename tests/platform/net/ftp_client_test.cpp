/*
 * Drives the FTP control client against a loopback server whose tree the fixture writes, chaining
 * operations through onDone the way the updater queues them. Each test checks both the results
 * (listing entries, downloaded bytes, progress) and the recorded conversation. The cases cover
 * three operations sharing one control connection, QUIT followed by a reconnect that keeps the
 * folder, callbacks delivered only inside TakeEvent, and a listing of thousands of entries.
 */
#include "ftp_client_fixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProgressBar>
#include <algorithm>
#include <atomic>

#include "platform/net/net_ftp_client.h"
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
        // The non-ASCII name checks that a listed name comes back exactly as written; the empty
        // folder must be listed with the folder attribute.
        remote.WriteFile("_Prg/Kur Ş.dll", "dll bytes");
        remote.MakeFolder("_Prg/Alt");
        remote.WriteFile("_Public/Ortak.txt", "ortak");
        server = FtpServer::Real(remote.path().string());
        // An ASSERT failing in SetUp skips the test body, so no test runs without a server.
        ASSERT_TRUE(server->Started());
    }

    TempFolder remote{"tavlo-ftp-remote"};
    TempFolder local{"tavlo-ftp-local"};
    std::unique_ptr<FtpServer> server;
};

TEST_F(FtpClientTest, ChangeDirLogsInListsAndDownloadsOnOneConnection) {
    RecordingClient client(server->HostAndPort());
    QProgressBar progress;
    // The client reports download progress as a percent; the test expects the bar at 100 once the
    // download is done.
    client.PROGRESSCONTROL = [&progress](int percent) { progress.setValue(percent); };
    client.onDone = [&](const std::string& command) {
        if (command == "changedir") {
            client.GetDirListing("");
        } else if (command == "getdirlisting") {
            client.GetRemoteFile("PROG.EXE", local / "PROG.EXE");
        }
    };
    client.ChangeDir("/_Prg");
    // Only ChangeDir is started here; onDone chains the listing and the download, so three done
    // entries mean the whole chain ran. An error also ends the wait, which is why the next line
    // checks errors.
    ASSERT_TRUE(client.RunUntilDone(3)) << client.record.Joined();
    EXPECT_TRUE(client.record.errors.empty()) << client.record.Joined();
    EXPECT_EQ(client.record.done, (std::vector<std::string>{"changedir", "getdirlisting", "getremotefile"}));
    EXPECT_FALSE(client.record.offThread);

    std::vector<std::string> names;
    for (const DirListingEntry& entry : client.DIRLISTINGQ) {
        names.push_back(entry.NAME + (entry.ATTRIB == kAttribFolder ? "/" : ""));
    }
    // The listing order is not fixed, so names are sorted before comparing; a trailing "/" marks
    // folders.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Alt/", "Kur Ş.dll", "PROG.EXE"}));
    EXPECT_EQ(ReadText(local / "PROG.EXE"), std::string(200000, 'p'));
    EXPECT_EQ(progress.value(), 100);

    const std::string all = client.record.Joined();
    EXPECT_EQ(client.record.lines.front(), "process 7") << all;
    EXPECT_NE(all.find("reply 220 test server ready\r\n"), std::string::npos) << all;
    // The PASS line is sent masked in the record, and the check on kFtpTestPassword below shows
    // the real password appears in no line at all.
    EXPECT_NE(all.find("send PASS ********\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("send MLSD\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("send TYPE I\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("send PASV\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("send RETR PROG.EXE\r\n"), std::string::npos) << all;
    EXPECT_EQ(all.find(kFtpTestPassword), std::string::npos) << all;
    // One control connection for the three operations.
    EXPECT_EQ(std::count(client.record.lines.begin(), client.record.lines.end(), "process 7"), 1) << all;
    // Two data connections, one for MLSD and one for RETR, each opened and closed once, while the
    // control connection opened once.
    EXPECT_EQ(std::count(client.record.lines.begin(), client.record.lines.end(), "data 7"), 2) << all;
    EXPECT_EQ(std::count(client.record.lines.begin(), client.record.lines.end(), "data closed"), 2) << all;
}

TEST_F(FtpClientTest, QuitCompletesAndTheNextOperationConnectsAgain) {
    RecordingClient client(server->HostAndPort());
    client.ChangeDir("/_Public");
    // Quit is queued without waiting for ChangeDir; the record must still show QUIT sent only
    // after "done changedir".
    client.Quit();
    ASSERT_TRUE(client.RunUntilDone(2)) << client.record.Joined();
    EXPECT_EQ(client.record.done, (std::vector<std::string>{"changedir", "quit"}));
    EXPECT_FALSE(client.Busy());
    const std::string quit = client.record.Joined();
    // Joined separates lines with "\n", so this finds the QUIT send immediately followed by a 221
    // reply.
    EXPECT_NE(quit.find("send QUIT\r\n\nreply 221"), std::string::npos) << quit;
    EXPECT_NE(quit.find("done changedir\nsend QUIT"), std::string::npos) << quit;

    // The folder is remembered across the new connection: a relative listing path lands in it.
    client.GetDirListing("");
    // The done list is never cleared, so the count grows from 2 to 3 for the listing.
    ASSERT_TRUE(client.RunUntilDone(3)) << client.record.Joined();
    ASSERT_EQ(client.DIRLISTINGQ.size(), 1u) << client.record.Joined();
    EXPECT_EQ(client.DIRLISTINGQ.front().NAME, "Ortak.txt");
    EXPECT_EQ(client.DIRLISTINGQ.front().SIZE, 5);
    // A second "process 7" shows that a new control connection was opened after QUIT.
    EXPECT_EQ(std::count(client.record.lines.begin(), client.record.lines.end(), "process 7"), 2)
        << client.record.Joined();
}

// The callbacks wait for the window: they run only inside TakeEvent, never from the event loop on their own,
// so a step of the window is never interrupted by one; the waker only tells that something waits.
TEST_F(FtpClientTest, WithAWakerCallbacksRunOnlyInsideTakeEvent) {
    RecordingClient client(server->HostAndPort());
    std::atomic<int> posts = 0;
    // This replaces the fixture's waker, so nothing calls TakeEvent on its own; posts only counts
    // wake requests.
    client.SetWaker([&posts] { ++posts; });
    client.ChangeDir("/_Prg");
    ASSERT_TRUE(client.RunUntil([&] { return posts > 0 && !client.Busy(); }, 10000));
    // The condition is never true, so this pumps Qt events for the whole 100 ms; an empty record
    // afterwards shows the event loop alone delivers nothing.
    client.RunUntil([] { return false; }, 100);
    EXPECT_TRUE(client.record.lines.empty()) << client.record.Joined();
    // Calling TakeEvent on the data object also delivers the control connection's queued
    // callbacks.
    client.data.TakeEvent(); // either object delivers
    EXPECT_EQ(client.record.done, std::vector<std::string>{"changedir"}) << client.record.Joined();
    EXPECT_EQ(client.record.lines.front(), "process 7");
}

TEST_F(FtpClientTest, ListingOfFiveThousandEntries) {
    // These 5000 files plus the fixture's Ortak.txt give the 5001 entries checked below.
    for (int i = 0; i < 5000; ++i) {
        remote.WriteFile("_Public/dosya" + std::to_string(i) + ".txt", std::to_string(i));
    }
    RecordingClient client(server->HostAndPort());
    client.onDone = [&](const std::string& command) {
        if (command == "changedir") {
            client.GetDirListing("");
        }
    };
    client.ChangeDir("/_Public");
    // A 20 s limit instead of the default 10 s, since the listing is large.
    ASSERT_TRUE(client.RunUntilDone(2, 20000)) << client.record.Joined();
    ASSERT_EQ(client.DIRLISTINGQ.size(), 5001u);
    std::vector<std::string> names;
    for (const DirListingEntry& entry : client.DIRLISTINGQ) {
        names.push_back(entry.NAME);
        if (entry.NAME == "dosya4321.txt") {
            EXPECT_EQ(entry.SIZE, 4);
            EXPECT_NE(entry.DATE, 0);
            EXPECT_NE(entry.TIME, 0);
        }
    }
    std::sort(names.begin(), names.end());
    // After sorting, a duplicate name would sit next to itself; adjacent_find finding none means
    // each name appears once.
    EXPECT_TRUE(std::adjacent_find(names.begin(), names.end()) == names.end());
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "dosya0.txt"));
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "dosya4999.txt"));
}

} // namespace
} // namespace tavlo::test
