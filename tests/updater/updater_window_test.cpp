// The updater window against a real FTP server on loopback: the run from the connection to the install,
// its endings with and without the log field, the register afterwards, and the password kept out.

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/clock/clock.h"
#include "platform/net/curl_library_name.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/settings/ini_file.h"
#include "platform/text/cp1254.h"
#include "support/ftp_server_fixture.h"
#include "support/ui_modal_answerer.h"
#include "updater/update_log.h"
#include "updater/updater_window.h"
#include "updater_folder.h"

#include <QTimer>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using tavlo::test::FtpServer;
using tavlo::test::ModalAnswerer;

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
        ModalAnswerer answerer;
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

    ModalAnswerer none;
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
    ModalAnswerer answerer({"&Evet"});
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
    ModalAnswerer answerer({"&Evet"});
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
    ModalAnswerer answerer({"&Hayır"});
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
        ModalAnswerer answerer;
        updater::UpdaterWindow window;
        Run(window);
        ASSERT_EQ(answerer.Shown().size(), 1u);
        EXPECT_EQ(answerer.First().title, "Orvak Update");
        EXPECT_EQ(answerer.First().text.rfind("Güncelleme işleminde hata oluştu.\n", 0), 0u);
    }
    ASSERT_FALSE(LogTexts().empty());
    EXPECT_EQ(LogTexts().back().rfind("===== Hata: (", 0), 0u) << LogTexts().back();

    Glo.Debug = 1;
    ModalAnswerer answerer({"&Evet"});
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
    ModalAnswerer answerer;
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
    ModalAnswerer answerer;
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
    ModalAnswerer answerer;
    updater::UpdaterWindow window;
    Run(window);
    EXPECT_FALSE(Registered("B.TXT"));
    EXPECT_FALSE(Exists("OrvakUpdate/B.TXT"));
    EXPECT_TRUE(Registered("A.TXT"));
    EXPECT_EQ(Read("OrvakUpdate/A.TXT"), "a");
    EXPECT_EQ(Read("A.TXT"), "eski") << "a run that ends in an error installs nothing";
}

} // namespace
