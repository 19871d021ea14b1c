// The updater window against a real FTP server on loopback: the run from the connection to the install,
// its endings with and without the log field, the register afterwards, and the password kept out.

#include "core/data/file_managers.h"
#include "core/data/get_parameter.h"
#include "core/data/globals.h"
#include "platform/clock/clock.h"
#include "platform/messages/next_answers.h"
#include "platform/net/curl_library_name.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/settings/ini_file.h"
#include "platform/text/cp1254.h"
#include "platform/text/locale.h"
#include "support/ftp_server_fixture.h"
#include "updater/update_log.h"
#include "updater/updater_window.h"
#include "updater_folder.h"

#include <QTimer>
#include <filesystem>
#include <functional>
#include <sys/prctl.h>

namespace {

namespace fs = std::filesystem;
using platform::messages::Answer;
using platform::messages::NextAnswers;
using tavlo::test::FtpServer;

constexpr const char* kClosing = "===== Ekranı kapatabilirsiniz =====\r\n";

class UpdaterWindowTest : public UpdaterFolderTest {
protected:
    void SetUp() override {
        UpdaterFolderTest::SetUp();
        remote_.MakeFolders({"_Prg", "_Public"});
        Account(tavlo::test::kFtpTestPassword);
    }
    void TearDown() override {
        Glo.Debug = 0;
        UpdaterFolderTest::TearDown();
    }

    void Serve() {
        server_ = FtpServer::Real(remote_.path().string());
        platform::settings::Deployment().ftpHost = server_->HostAndPort();
    }
    // One of the tests' own servers (ftp_servers.py) over the remote tree.
    void ServeOwn(const std::string& mode) {
        server_ = std::make_unique<FtpServer>(std::vector<std::string>{
            mode, remote_.path().string(), tavlo::test::kFtpTestUser, tavlo::test::kFtpTestPassword});
        ASSERT_TRUE(server_->Started());
        platform::settings::Deployment().ftpHost = server_->HostAndPort();
    }
    void Account(const std::string& password) {
        platform::settings::Deployment().ftpUser = tavlo::test::kFtpTestUser;
        platform::settings::Deployment().ftpPassword = password;
    }

    // Runs the window until it closes; `step` runs once, the first time `when` holds while it is open. A
    // window that does not close within the time allowed fails the test.
    void Run(updater::UpdaterWindow& window, const std::function<bool()>& when = {},
             const std::function<void()>& step = {}) {
        bool stepped = false;
        QObject context;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &context, [&] {
            if (!stepped && when && window.Running() && when()) {
                stepped = true;
                step();
            }
        });
        poll.start(10);
        bool timedOut = false;
        QTimer::singleShot(30000, &context, [&] {
            timedOut = true;
            window.PostClose();
        });
        window.Execute();
        EXPECT_FALSE(timedOut) << "the window did not close by itself";
        EXPECT_EQ(stepped, static_cast<bool>(when)) << "the step never ran";
    }

    std::string MonthlyLog() const {
        return platform::text::FromCp1254(
            Read(platform::os::ToNative(updater::UpdateLogFileName(platform::clock::Today()))));
    }
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        std::string log = MonthlyLog();
        for (std::size_t end; (end = log.find("\r\n")) != std::string::npos; log.erase(0, end + 2)) {
            texts.push_back(log.substr(log.rfind('\t', end) + 1, end - log.rfind('\t', end) - 1));
        }
        return texts;
    }
    // Gives a parameter that already has its record (one the run has asked for) a new value.
    void ChangeParameter(const std::string& name, const std::string& value) {
        ASSERT_EQ(Access_Parametreler->OpenFile(), 0);
        Parametreler& record = ParametrelerRecord();
        record = Parametreler{};
        record.PARAMETRE = name;
        ASSERT_EQ(Access_Parametreler->TryFetch("PRM:TABLELINK"), 0) << name;
        record.DEGER = value;
        EXPECT_EQ(Access_Parametreler->TryPut(), 0);
        Access_Parametreler->CloseFile();
        EXPECT_EQ(GetParameter(name), value);
    }
    bool Registered(const std::string& key) {
        Relate_Update->OpenFiles(0);
        UpdateRecord().FILENAME = key;
        const bool found = Access_Update->TryFetch("Upd:KyUpdates") == 0;
        Relate_Update->CloseFiles(0);
        return found;
    }

    tavlo::test::TempFolder remote_{"tavlo-updater-server"};
    tavlo::test::TempFolder outside_{"tavlo-updater-outside"};
    std::unique_ptr<FtpServer> server_;
};

// Outside debug mode: "/_Prg" brings only what the folder holds, "/_Public" everything; after one warning
// the files are installed, the window closes by itself, and the next run finds everything up to date.
TEST_F(UpdaterWindowTest, RunFetchesInstallsAndClosesByItself) {
    remote_.WriteFile("_Prg/PROG.DAT", "yeni program");
    remote_.WriteFile("_Prg/BASKA.DAT", "yerelde yok");
    remote_.WriteFile("_Public/GENEL.TXT", "genel");
    remote_.MakeFolder("_Public/ALT");
    Write("prog.dat", "eski");
    Serve();
    {
        NextAnswers answerer;
        updater::UpdaterWindow window;
        Run(window);
        ASSERT_EQ(answerer.Shown().size(), 1u);
        EXPECT_EQ(answerer.First().title, "Program Güncellemesi");
        const std::string conversation = window.Run().conversation.Text();
        EXPECT_NE(conversation.find("-- Atlanan Klasör: ALT\r\n"), std::string::npos);
        EXPECT_NE(conversation.find("========== Sunucuya Bağlanıyor =========="), std::string::npos);
        EXPECT_NE(conversation.find(">>USER orvaktest"), std::string::npos);
        EXPECT_EQ(conversation.find(tavlo::test::kFtpTestPassword), std::string::npos);
        EXPECT_LT(conversation.find("-- Tamamlandı\r\n"), conversation.find("-- Arşivleniyor: "));
        EXPECT_EQ(window.Text("?STATUS"), "İşlem Tamamlandı");
    }
    EXPECT_EQ(Read("prog.dat"), "yeni program");
    EXPECT_EQ(Read("GENEL.TXT"), "genel");
    EXPECT_FALSE(Exists("BASKA.DAT"));
    EXPECT_EQ(Read("OrvakUpdate/Archive/prog_ydk1.dat"), "eski");
    const std::vector<std::string> expected{"Sunucuya bağlanıyor", "-- Yeni Dosya: PROG.DAT",
                                            "-- Yeni Dosya: GENEL.TXT", "İşlem tamamlandı"};
    EXPECT_EQ(LogTexts(), expected);
    EXPECT_TRUE(Registered("PROG.DAT"));
    EXPECT_EQ(MonthlyLog().find(tavlo::test::kFtpTestPassword), std::string::npos);

    NextAnswers none;
    updater::UpdaterWindow again;
    Run(again);
    EXPECT_TRUE(none.Shown().empty()) << "nothing left to install: no warning";
    EXPECT_EQ(LogTexts().size(), expected.size() + 2);
    EXPECT_EQ(LogTexts().back(), "İşlem tamamlandı");
}

// Debug mode with the log field shown: the window opens tall, every file is fetched, and after the quit it
// stays open with the two end lines and the close button enabled.
TEST_F(UpdaterWindowTest, DebugRunWithLogFieldWaitsForTheUser) {
    remote_.WriteFile("_Public/A.TXT", "a");
    Serve();
    Glo.Debug = 1;
    NextAnswers answerer({Answer::Yes});
    updater::UpdaterWindow window;
    int heightAtOpen = 0;
    Run(
        window, [&] { return window.IsEnabled("?CLOSE"); },
        [&] {
            heightAtOpen = window.WindowHeight();
            const std::string text = window.Run().conversation.Text();
            const std::string tail = std::string("===== Klasör tamamlandı  =====\r\n") + kClosing;
            ASSERT_GE(text.size(), tail.size());
            EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
            window.PressButton("?CLOSE");
        });
    ASSERT_GE(answerer.Shown().size(), 2u);
    EXPECT_EQ(answerer.First().text, "Tüm program dosyaları indirilecek. Devam etmek istediğinize emin misiniz?");
    EXPECT_EQ(answerer.First().title, "Orvak Güncelleme");
    EXPECT_EQ(heightAtOpen, 205);
    EXPECT_EQ(LogTexts().back(), "Sunucu bağlantısı kesildi");
    EXPECT_EQ(Read("A.TXT"), "a");
}

// Debug mode with the log field hidden by the user: the window closes by itself once the quit completed.
TEST_F(UpdaterWindowTest, DebugRunWithHiddenLogFieldCloses) {
    Serve();
    Glo.Debug = 1;
    NextAnswers answerer({Answer::Yes});
    updater::UpdaterWindow window;
    int hidden = 0;
    Run(
        window, [&] { return window.WindowHeight() == 205; },
        [&] {
            window.PressButton("?DETAILSBUTTON");
            QTimer::singleShot(0, [&] { hidden = window.WindowHeight(); });
        });
    EXPECT_EQ(hidden, 65);
    EXPECT_EQ(LogTexts().back(), "İşlem tamamlandı");
}

// No to the debug question: no window, no transfer, but the folders are there and the zoom level is kept.
TEST_F(UpdaterWindowTest, NoToTheDebugQuestion) {
    fs::remove_all(Path("OrvakUpdate"));
    Glo.Debug = 1;
    NextAnswers answerer({Answer::No});
    updater::UpdaterWindow window;
    EXPECT_EQ(window.Execute(), 2);
    EXPECT_FALSE(window.Opened());
    EXPECT_TRUE(fs::is_directory(Path("OrvakUpdate/Archive")));
    EXPECT_EQ(platform::settings::ReadIniValue("OrvakUpdate", "sz::Conversation_Zoom", "-", "tavlo.INI"), "0");
    EXPECT_EQ(MonthlyLog(), "");
}

// An error with the log field hidden: the user is told before the window closes; the monthly log has the
// operation and the error. With the log field shown the window stays open with the error at the end.
TEST_F(UpdaterWindowTest, WrongPasswordEndsTheRun) {
    Serve();
    Account("yanlis-parola");
    {
        NextAnswers answerer;
        updater::UpdaterWindow window;
        Run(window);
        ASSERT_EQ(answerer.Shown().size(), 1u);
        EXPECT_EQ(answerer.First().title, "Orvak Update");
        EXPECT_EQ(answerer.First().text.rfind("Güncelleme işleminde hata oluştu.\n", 0), 0u);
    }
    ASSERT_FALSE(LogTexts().empty());
    EXPECT_EQ(LogTexts().back().rfind("===== Hata: (", 0), 0u) << LogTexts().back();

    Glo.Debug = 1;
    NextAnswers answerer({Answer::Yes});
    updater::UpdaterWindow window;
    Run(
        window, [&] { return window.IsEnabled("?CLOSE"); },
        [&] {
            const std::string text = window.Run().conversation.Text();
            EXPECT_NE(text.find("===== Hata: "), std::string::npos);
            EXPECT_EQ(text.substr(text.size() - std::string(kClosing).size()), kClosing);
            window.PressButton("?CLOSE");
        });
    EXPECT_EQ(answerer.Shown().size(), 1u) << "with the log field shown there is no message";
    EXPECT_EQ(MonthlyLog().find("yanlis-parola"), std::string::npos);
}

// A refused connection ends the run the same way.
TEST_F(UpdaterWindowTest, RefusedConnectionEndsTheRun) {
    platform::settings::Deployment().ftpHost = "127.0.0.1:" + std::to_string(tavlo::test::FreeLoopbackPort());
    NextAnswers answerer;
    updater::UpdaterWindow window;
    Run(window);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    ASSERT_EQ(LogTexts().size(), 1u);
    EXPECT_EQ(LogTexts()[0].rfind("===== Hata: (", 0), 0u);
}

// Without libcurl the run ends as after a refused connection, and the user reads which library is missing.
TEST_F(UpdaterWindowTest, MissingFtpLibraryEndsTheRun) {
    const platform::net::detail::ScopedCurlLibraryName library("libtavlo-yok.so.4");
    Serve();
    NextAnswers answerer;
    updater::UpdaterWindow window;
    Run(window);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    const std::string shown = answerer.First().text;
    EXPECT_EQ(shown.rfind("Güncelleme işleminde hata oluştu.\nFTP kitaplığı yüklenemedi (libtavlo-yok.so.4): ", 0), 0u)
        << shown;
    ASSERT_EQ(LogTexts().size(), 1u);
    EXPECT_EQ(LogTexts()[0].rfind("===== Hata: (", 0), 0u) << LogTexts()[0];
    EXPECT_NE(LogTexts()[0].find("libtavlo-yok.so.4"), std::string::npos) << LogTexts()[0];
}

// A download the server refuses ends the run, and the register record written for it is put back, so the
// next run fetches the file again; what arrived before it waits for the install of a later run.
TEST_F(UpdaterWindowTest, FailedDownloadLeavesNoRecord) {
    remote_.WriteFile("_Prg/A.TXT", "a");
    Write("A.TXT", "eski");
    // Listed as a file, but the server refuses it: it leads out of the served tree.
    outside_.WriteFile("B.TXT", "disarida");
    fs::create_symlink(outside_ / "B.TXT", remote_ / "_Public/B.TXT");
    Serve();
    NextAnswers answerer;
    updater::UpdaterWindow window;
    Run(window);
    EXPECT_FALSE(Registered("B.TXT"));
    EXPECT_FALSE(Exists("OrvakUpdate/B.TXT"));
    EXPECT_TRUE(Registered("A.TXT"));
    EXPECT_EQ(Read("OrvakUpdate/A.TXT"), "a");
    EXPECT_EQ(Read("A.TXT"), "eski") << "a run that ends in an error installs nothing";
}

// A server that serves the console's trust files, the updater's register, its journal and this month's
// log from both folders, in any case: none of them is downloaded or installed, the local ones keep what they
// held, the register keeps working, the log keeps its lines, and the one ordinary file is installed.
TEST_F(UpdaterWindowTest, ServedTrustFilesAndOwnFilesReplaceNothing) {
    platform::settings::Deployment().trustedRoots = Path("kokler.pem");
    Write("kokler.pem", "yerel kökler");
    Write("tavlo-deployment.ini", "yerel kurulum");
    Write("tavlo.INI", "[Preserved]\r\n");
    SetParameter("YedekAdedi", "3");
    updater::WriteUpdateLog("önceki satır");
    const std::string log = platform::os::NamePart(updater::UpdateLogFileName(platform::clock::Today()));
    const std::vector<std::string> served = {
        "_Prg/Parametre.DAT",   "_Prg/tavlo-deployment.ini",    "_Public/TAVLO-DEPLOYMENT.INI",
        "_Public/KOKLER.PEM",   "_Public/parametre.dat",        "_Public/TAVLO.INI",
        "_Public/OrvakPrg.dat", "_Public/orvakprg.dat-journal", "_Public/" + log};
    for (const std::string& file : served) {
        remote_.WriteFile(file, "sunucudan");
    }
    remote_.WriteFile("_Public/GENEL.TXT", "genel");
    Serve();
    for (int run = 0; run < 2; ++run) {
        NextAnswers answerer;
        updater::UpdaterWindow window;
        Run(window);
        ASSERT_EQ(answerer.Shown().size(), run == 0 ? 1u : 0u) << "only the warning, and only once";
        EXPECT_EQ(window.Text("?STATUS"), "İşlem Tamamlandı");
    }
    EXPECT_EQ(Read("GENEL.TXT"), "genel");
    EXPECT_EQ(Read("kokler.pem"), "yerel kökler");
    EXPECT_EQ(Read("tavlo-deployment.ini"), "yerel kurulum");
    EXPECT_EQ(Read("tavlo.INI").find("sunucudan"), std::string::npos);
    EXPECT_NE(Read("Parametre.DAT"), "sunucudan");
    EXPECT_EQ(GetParameter("YedekAdedi"), "3") << "the user's parameters are kept";
    for (const std::string& file : served) {
        const std::string name = file.substr(file.find('/') + 1);
        EXPECT_NE(Read("OrvakUpdate/" + name), "sunucudan") << name;
    }
    EXPECT_TRUE(Registered("GENEL.TXT"));
    ASSERT_FALSE(LogTexts().empty());
    EXPECT_EQ(LogTexts().front(), "önceki satır");
    EXPECT_EQ(LogTexts().back(), "İşlem tamamlandı");
    platform::settings::Deployment().trustedRoots.clear();
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0) << "a process that held the password can be dumped";
}

// The signature switch in force for a run is the one read as it began: a DijitalSertifika set while the run
// is under way does not let an unsigned program in.
TEST_F(UpdaterWindowTest, SignatureSwitchIsThatOfTheRunsStart) {
    remote_.WriteFile("_Public/YENI.EXE", "MZ" + std::string(4u << 20, 'x'));
    Serve();
    NextAnswers answerer;
    updater::UpdaterWindow window;
    Run(
        window, [&] { return true; }, [&] { ChangeParameter("DijitalSertifika", "1"); });
    EXPECT_FALSE(Exists("YENI.EXE"));
    EXPECT_TRUE(Exists("OrvakUpdate/YENI.EXE")) << "it waits for a run that may install it";
    ASSERT_EQ(answerer.Shown().size(), 2u);
    EXPECT_EQ(answerer.Shown()[1].text, "Güncelleme işleminde hata oluştu.\n" + Path("YENI.EXE"));
}

// A server that lists its names in Windows-1254 is asked for them in the same bytes: the file arrives, under
// its name in this system's letters, and the file after it as well.
TEST_F(UpdaterWindowTest, NamesInTheServersCodePageArrive) {
    remote_.WriteFile("_Public/Yard\xFDm.hlp", "yardım");
    remote_.WriteFile("_Public/Z.DAT", "z");
    ServeOwn("raw");
    NextAnswers answerer;
    updater::UpdaterWindow window;
    Run(window);
    EXPECT_EQ(Read("Yardım.hlp"), "yardım");
    EXPECT_EQ(Read("Z.DAT"), "z");
    EXPECT_TRUE(Registered(platform::text::Upper("Yardım.hlp")));
}

// A transfer that goes on beyond the listed size is stopped there: the run ends with the error, and neither
// the file nor a record of it is left.
TEST_F(UpdaterWindowTest, TransferBeyondTheListedSizeEndsTheRun) {
    remote_.WriteFile("_Public/K.DAT", std::string(20, 'k'));
    ServeOwn("endless");
    NextAnswers answerer;
    updater::UpdaterWindow window;
    Run(window);
    ASSERT_FALSE(LogTexts().empty());
    EXPECT_EQ(LogTexts().back().rfind("===== Hata: (GetRemoteFile) Sunucu dosyayı listelediği boyuttan (20 bayt)", 0),
              0u)
        << LogTexts().back();
    EXPECT_FALSE(Exists("OrvakUpdate/K.DAT"));
    EXPECT_FALSE(Exists("OrvakUpdate/.K.DAT.part"));
    EXPECT_FALSE(Registered("K.DAT"));
}

// A refusal that repeats the password: neither the message, nor the monthly log, nor the log field shows it.
TEST_F(UpdaterWindowTest, PasswordEchoedByTheServerIsShownNowhere) {
    ServeOwn("echo");
    {
        NextAnswers answerer;
        updater::UpdaterWindow window;
        Run(window);
        ASSERT_EQ(answerer.Shown().size(), 1u);
        EXPECT_EQ(answerer.First().text.find(tavlo::test::kFtpTestPassword), std::string::npos)
            << answerer.First().text;
        EXPECT_NE(answerer.First().text.find("password ********"), std::string::npos) << answerer.First().text;
        EXPECT_EQ(window.Run().conversation.Text().find(tavlo::test::kFtpTestPassword), std::string::npos);
        EXPECT_NE(window.Run().conversation.Text().find("530 Login incorrect for password ********"),
                  std::string::npos);
    }
    EXPECT_EQ(MonthlyLog().find(tavlo::test::kFtpTestPassword), std::string::npos) << MonthlyLog();
    EXPECT_NE(MonthlyLog().find("password ********"), std::string::npos) << MonthlyLog();
}

} // namespace
