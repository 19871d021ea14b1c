/*
 * Drives the FTP client through failure cases against scripted local servers, or against a port
 * where nothing listens, pumping the event loop until an error arrives. Each case checks the
 * failing operation's name, a fragment of its text and the elapsed time. It also checks that
 * callbacks stay on the test's thread, that no file is left behind and that the password never
 * appears in the record. Further tests swap the libcurl library name for a scope and check refused
 * file names, dropping of queued operations and Kill during a stalled download.
 */
#include "ftp_client_fixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>
#include <filesystem>

#include "platform/net/curl_library_name.h"
#include "support/temp_folder.h"

namespace tavlo::test {
namespace {

// A failure ends its operation through ErrorTrap, with the operation's name and a text that says what
// happened, within the (short) limits; a failed download leaves no file behind, under any name.
struct FailureCase {
    const char* name;
    std::vector<std::string> server; // ftp_servers.py mode and arguments; empty: nothing listens
    const char* password;
    const char* folder;
    const char* download; // a file fetched after the folder change, or null
    const char* operation;
    // A fragment of the expected error text, searched for anywhere in it. Numbers in it follow the
    // limits, so 700 ms reads as 0,7 seconds.
    const char* text;
};

// Lets googletest print a case by its name in failure messages.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FtpFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FtpFailureTest, EndsThroughErrorTrap) {
    const FailureCase& c = GetParam();
    TempFolder remote("tavlo-ftp-remote");
    TempFolder local("tavlo-ftp-local");
    // 100,000 bytes, so a download can be cut off or stall after part of the file has arrived.
    remote.WriteFile("_Prg/BUYUK.DAT", std::string(100000, 'b'));
    std::unique_ptr<FtpServer> server;
    // Used as it is when no server is started; nothing listens on that port, so the connection is
    // refused.
    std::string address = "127.0.0.1:" + std::to_string(FreeLoopbackPort());
    if (!c.server.empty()) {
        std::vector<std::string> arguments = c.server;
        // The second argument ROOT becomes the remote temp folder's path.
        if (arguments.size() > 1 && arguments[1] == "ROOT") {
            arguments[1] = remote.path().string();
        }
        server = std::make_unique<FtpServer>(arguments);
        ASSERT_TRUE(server->Started());
        address = server->HostAndPort();
    }
    RecordingClient client(address, c.password);
    // Shortened so that the connect-limit cases finish well within the test's time checks.
    client.LIMITS.connect = std::chrono::milliseconds(700);
    // The download starts only from the folder change's completion callback, so it runs in the
    // changed folder and only if the change succeeded.
    client.onDone = [&](const std::string& command) {
        if (command == "changedir" && c.download) {
            client.GetRemoteFile(c.download, local / c.download);
        }
    };
    QElapsedTimer timer;
    timer.start();
    client.ChangeDir(c.folder);
    // Pumps the event loop until an error arrives, giving up after 10 seconds and printing the
    // joined record on failure.
    ASSERT_TRUE(client.RunUntil([&] { return !client.record.errors.empty(); }, 10000)) << client.record.Joined();
    // Finishing under 8 seconds shows that the client's own limits ended the operation.
    EXPECT_LT(timer.elapsed(), 8000);
    // Exactly one error is expected, since a failure is reported once.
    ASSERT_EQ(client.record.errors.size(), 1u) << client.record.Joined();
    EXPECT_EQ(client.record.errors[0].first, c.operation);
    EXPECT_NE(client.record.errors[0].second.find(c.text), std::string::npos) << client.record.Joined();
    // No recorded callback ran outside the test's thread.
    EXPECT_FALSE(client.record.offThread);
    if (c.download) {
        // The local folder must be empty, so neither the target name nor any partial file remains.
        EXPECT_TRUE(std::filesystem::is_empty(local.path())) << "a failed download left a file";
    }
    // The account password must not appear in any recorded line, error texts included.
    EXPECT_EQ(client.record.Joined().find(kFtpTestPassword), std::string::npos);
}

const std::string kUser = kFtpTestUser;
const std::string kPassword = kFtpTestPassword;

// Each instantiation is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Failures, FtpFailureTest,
    ::testing::Values(
        FailureCase{"WrongPassword",
                    {"drop", "ROOT", kUser, kPassword, "0"},
                    "yanlis",
                    "/_Prg",
                    nullptr,
                    "ChangeDir",
                    "kullanıcı adını ya da şifreyi kabul etmedi"},
        FailureCase{"RefusedConnection",
                    {},
                    kFtpTestPassword,
                    "/_Prg",
                    nullptr,
                    "ChangeDir",
                    "Güncelleme sunucusuna bağlanılamadı: 127.0.0.1:"},
        FailureCase{"ServerNeverGreets",
                    {"mute"},
                    kFtpTestPassword,
                    "/_Prg",
                    nullptr,
                    "ChangeDir",
                    "saniye içinde bağlanılamadı"},
        // The login's reply held back: the connect limit (0,7 s) ends it before the reply limit (1 s) would.
        FailureCase{"NoReplyToLogin",
                    {"silent", "ROOT", kUser, kPassword, "PASS"},
                    kFtpTestPassword,
                    "/_Prg",
                    nullptr,
                    "ChangeDir",
                    "Güncelleme sunucusuna 0,7 saniye içinde bağlanılamadı: 127.0.0.1:"},
        FailureCase{"MissingFolder",
                    {"drop", "ROOT", kUser, kPassword, "0"},
                    kFtpTestPassword,
                    "/_Yok",
                    nullptr,
                    "ChangeDir",
                    "Sunucuda klasöre geçilemedi: /_Yok"},
        FailureCase{"NoReplyToCwd",
                    {"silent", "ROOT", kUser, kPassword, "CWD"},
                    kFtpTestPassword,
                    "/_Prg",
                    nullptr,
                    "ChangeDir",
                    "1 saniye içinde yanıt vermedi"},
        FailureCase{"MissingFile",
                    {"drop", "ROOT", kUser, kPassword, "0"},
                    kFtpTestPassword,
                    "/_Prg",
                    "YOK.DAT",
                    "GetRemoteFile",
                    "Sunucu dosyayı vermedi: YOK.DAT"},
        FailureCase{"DroppedMidDownload",
                    {"drop", "ROOT", kUser, kPassword, "30000"},
                    kFtpTestPassword,
                    "/_Prg",
                    "BUYUK.DAT",
                    "GetRemoteFile",
                    "BUYUK.DAT"},
        FailureCase{"StalledTransfer",
                    {"stall", "ROOT", kUser, kPassword, "1000"},
                    kFtpTestPassword,
                    "/_Prg",
                    "BUYUK.DAT",
                    "GetRemoteFile",
                    "1 saniye boyunca saniyede 1024 bayttan yavaş kaldı"}),
    [](const ::testing::TestParamInfo<FailureCase>& caseInfo) { return std::string(caseInfo.param.name); });

// libcurl is loaded at the first connection. A library that is missing, or that lacks one of libcurl's
// functions, ends the operation as a failed connection does, with the library and the loader's reason in
// the text; nothing is connected or written, QUIT still completes, and the next client loads libcurl itself.
struct LibraryCase {
    const char* name;
    const char* library;
    std::vector<const char*> texts;
};

void PrintTo(const LibraryCase& c, std::ostream* os) {
    *os << c.name;
}

class FtpLibraryFailureTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(FtpLibraryFailureTest, EndsThroughErrorTrapAndTheRealLibraryStillServes) {
    const LibraryCase& c = GetParam();
    TempFolder remote("tavlo-ftp-remote");
    TempFolder local("tavlo-ftp-local");
    remote.WriteFile("_Prg/A.DAT", "a");
    std::unique_ptr<FtpServer> server = FtpServer::Real(remote.path().string());
    ASSERT_TRUE(server->Started());
    {
        // Sets the library name that libcurl is loaded from until the end of this block.
        const platform::net::detail::ScopedCurlLibraryName library(c.library);
        RecordingClient client(server->HostAndPort());
        client.GetRemoteFile("A.DAT", local / "A.DAT");
        // Waits for both the error and an idle client, so the checks below see the finished
        // operation.
        ASSERT_TRUE(client.RunUntil([&] { return !client.record.errors.empty() && !client.Busy(); }, 5000));
        ASSERT_EQ(client.record.errors.size(), 1u) << client.record.Joined();
        EXPECT_EQ(client.record.errors[0].first, "GetRemoteFile");
        for (const char* text : c.texts) {
            EXPECT_NE(client.record.errors[0].second.find(text), std::string::npos)
                << text << " in " << client.record.errors[0].second;
        }
        // The error is the only recorded line, so no connection or transfer was reported.
        EXPECT_EQ(client.record.lines.size(), 1u) << "nothing but the error: " << client.record.Joined();
        EXPECT_TRUE(std::filesystem::is_empty(local.path()));
        // Quit must still finish with a done callback and add no second error.
        client.Quit();
        ASSERT_TRUE(client.RunUntil([&] { return !client.record.done.empty(); }, 5000)) << client.record.Joined();
        EXPECT_EQ(client.record.done, std::vector<std::string>{"quit"});
        EXPECT_EQ(client.record.errors.size(), 1u) << client.record.Joined();
    }
    // Outside the block the normal library name applies again, and a new client loads it and
    // completes both operations.
    RecordingClient client(server->HostAndPort());
    client.ChangeDir("/_Prg");
    client.GetRemoteFile("A.DAT", local / "A.DAT");
    ASSERT_TRUE(client.RunUntilDone(2)) << client.record.Joined();
    EXPECT_TRUE(client.record.errors.empty()) << client.record.Joined();
    EXPECT_TRUE(std::filesystem::exists(local / "A.DAT"));
}

// The second case uses a real library that lacks curl_global_init, so the loader finds the file
// but not the function.
INSTANTIATE_TEST_SUITE_P(
    Libraries, FtpLibraryFailureTest,
    ::testing::Values(LibraryCase{"Missing",
                                  "libtavlo-yok.so.4",
                                  {"FTP kitaplığı yüklenemedi (libtavlo-yok.so.4): ", "cannot open shared object"}},
                      LibraryCase{"WithoutCurlFunctions",
                                  "libz.so.1",
                                  {"FTP kitaplığında (libz.so.1) curl_global_init işlevi bulunamadı: ",
                                   "undefined symbol: curl_global_init"}}),
    [](const ::testing::TestParamInfo<LibraryCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Names that would leave the target folder, or that name no file, are refused before anything is written.
TEST(FtpClientNames, NamesThatAreNoPlainFileNameAreRefused) {
    TempFolder remote("tavlo-ftp-remote");
    TempFolder local("tavlo-ftp-local");
    remote.WriteFile("_Prg/A.DAT", "a");
    // A file beside _Prg that only a name leaving the folder could reach.
    remote.WriteFile("secret.txt", "outside");
    std::unique_ptr<FtpServer> server = FtpServer::Real(remote.path().string());
    ASSERT_TRUE(server->Started());
    // Parent steps, either slash, a drive prefix, the dot names and an empty name are each refused
    // with a folder-path error.
    for (const char* name : {"../secret.txt", "alt/A.DAT", "alt\\A.DAT", "c:A.DAT", ".", "..", ""}) {
        SCOPED_TRACE(name);
        // A fresh client for each name, so an error from one name cannot carry over to the next.
        RecordingClient client(server->HostAndPort());
        client.GetRemoteFile(name, local / "A.DAT");
        ASSERT_TRUE(client.RunUntil([&] { return !client.record.errors.empty(); }, 5000));
        EXPECT_EQ(client.record.errors[0].first, "GetRemoteFile");
        EXPECT_NE(client.record.errors[0].second.find("klasör yolu"), std::string::npos);
        // The target A.DAT is not created either.
        EXPECT_TRUE(std::filesystem::is_empty(local.path()));
    }
}

// What was queued behind a failed operation counted on it and is dropped.
TEST(FtpClientQueue, OperationsBehindAFailureAreDropped) {
    TempFolder remote("tavlo-ftp-remote");
    remote.MakeFolder("_Prg");
    std::unique_ptr<FtpServer> server = FtpServer::Real(remote.path().string());
    ASSERT_TRUE(server->Started());
    RecordingClient client(server->HostAndPort());
    // The change to the missing folder fails, and the listing and second change queued behind it
    // are dropped without running.
    client.ChangeDir("/_Yok");
    client.GetDirListing("");
    client.ChangeDir("/_Prg");
    ASSERT_TRUE(client.RunUntil([&] { return !client.record.errors.empty() && !client.Busy(); }, 10000));
    // Runs the loop for another 200 ms, so a late callback from a dropped operation would be seen.
    client.RunUntil([] { return false; }, 200);
    EXPECT_EQ(client.record.errors.size(), 1u);
    EXPECT_TRUE(client.record.done.empty()) << client.record.Joined();
}

// Kill drops a stalled download at once: no callback afterwards, no file left.
TEST(FtpClientKill, AStalledDownloadLeavesTheWindowResponsiveAndKillEndsItAtOnce) {
    TempFolder remote("tavlo-ftp-remote");
    TempFolder local("tavlo-ftp-local");
    remote.WriteFile("_Prg/BUYUK.DAT", std::string(100000, 'b'));
    FtpServer server({"stall", remote.path().string(), kFtpTestUser, kFtpTestPassword, "1000"});
    ASSERT_TRUE(server.Started());
    RecordingClient client(server.HostAndPort());
    // Both limits are raised far beyond the test's length, so only Kill can end the stalled
    // download.
    client.LIMITS.slowFor = std::chrono::seconds(30);
    client.LIMITS.reply = std::chrono::seconds(30);
    QProgressBar progress;
    // The progress callback feeds a real bar, which is read back below.
    client.PROGRESSCONTROL = [&progress](int percent) { progress.setValue(percent); };
    // Every completion, here the folder change, starts the download.
    client.onDone = [&](const std::string&) { client.GetRemoteFile("BUYUK.DAT", local / "BUYUK.DAT"); };
    client.ChangeDir("/_Prg");
    ASSERT_TRUE(client.RunUntil([&] { return client.record.Joined().find("data 7") != std::string::npos; }, 10000));
    // The download waits on its own thread: the event loop goes on (a timer keeps firing), and the bar
    // shows the part that has come (1,000 of 100,000 bytes).
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 10 ms timer counts turns of the event loop while the download waits.
    timer.start(10);
    EXPECT_TRUE(client.RunUntil([&] { return progress.value() == 1; }, 5000)) << progress.value();
    client.RunUntil([] { return false; }, 300);
    // 300 ms at 10 ms intervals would give about 30 ticks, so 3 is enough to show the loop was not
    // blocked.
    EXPECT_GE(ticks, 3);
    QElapsedTimer clock;
    clock.start();
    client.Kill();
    // Kill must return within a second even though the server is holding the transfer.
    EXPECT_LT(clock.elapsed(), 1000);
    const std::size_t lines = client.record.lines.size();
    // Another 200 ms of events must add no line to the record.
    client.RunUntil([] { return false; }, 200);
    EXPECT_EQ(client.record.lines.size(), lines);
    EXPECT_TRUE(client.record.errors.empty());
    EXPECT_FALSE(client.Busy());
    // The partial download is removed.
    EXPECT_TRUE(std::filesystem::is_empty(local.path()));
}

} // namespace
} // namespace tavlo::test
