// The install of what the updater folder holds: the warning, the exclusions, the signature check, the
// archive copies and the messages and log lines of files that cannot be installed.

#include "platform/clock/clock.h"
#include "platform/messages/message.h"
#include "platform/messages/next_answers.h"
#include "platform/os/command_line.h"
#include "platform/os/directory.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/signature/signature.h"
#include "platform/ui/window_controller.h"
#include "support/signature_fixtures.h"
#include "updater/install_updates.h"
#include "updater/update_log.h"
#include "updater/updater_window_spec.h"
#include "updater_folder.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::messages::MessageIcon;
using platform::messages::NextAnswers;
using tavlo::test::SignedFiles;

constexpr const char* kWarning =
    "Program dosyaları güncellenecektir. Lütfen tüm kullanıcıların programdan çıktığından emin olunuz.";

class InstallUpdatesTest : public UpdaterFolderTest {
protected:
    void SetUp() override {
        UpdaterFolderTest::SetUp();
        platform::os::SetCommandLine("tavlo.exe /neterrors");
        platform::signature::SetTrustedRoots(SignedFiles().trustedRoots.string());
        run_.UpdateFolderName = "OrvakUpdate";
        run_.settings.PLOCALFILENAME = Root();
    }
    void TearDown() override {
        platform::signature::SetTrustedRoots({});
        UpdaterFolderTest::TearDown();
    }

    void Install() { EXPECT_EQ(updater::InstallUpdates(run_, window_), 0); }
    std::string Conversation() const { return run_.conversation.Text(); }
    std::string MonthlyLog() const {
        return Read(platform::os::ToNative(updater::UpdateLogFileName(platform::clock::Today())));
    }
    std::string Local(const std::string& name) const { return Path(name); }
    void Download(const std::string& name, const std::string& bytes) const { Write("OrvakUpdate/" + name, bytes); }
    void DownloadCopyOf(const fs::path& file, const std::string& name) const {
        fs::copy_file(file, Path("OrvakUpdate/" + name), fs::copy_options::overwrite_existing);
    }

    updater::UpdaterRun run_;
    platform::ui::WindowController window_{updater::UpdaterWindowSpec()};
};

// Three files: one warning, each archived (newest line first) and put in place; the updater folder is
// empty afterwards and each old version lies in the archive as copy 1.
TEST_F(InstallUpdatesTest, ThreeFilesAfterOneWarning) {
    for (const char* name : {"A.DAT", "B.TXT", "C.BIN"}) {
        Write(name, std::string("eski ") + name);
        Download(name, std::string("yeni ") + name);
    }
    // The install goes in the order the folder lists; each archive line goes in front of the ones before.
    std::vector<platform::os::DirectoryEntry> listed;
    platform::os::ListDirectory(listed, Path("OrvakUpdate/*.*"), 0);
    ASSERT_EQ(listed.size(), 3u);
    NextAnswers answerer;
    Install();
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Program Güncellemesi");
    EXPECT_EQ(answerer.First().text, kWarning);
    EXPECT_EQ(answerer.First().icon, MessageIcon::Tick);
    EXPECT_EQ(answerer.First().buttons.size(), 1u);
    EXPECT_EQ(window_.Text("?STATUS"), "Güncellemeler yükleniyor...");
    std::string expected;
    for (const char* name : {"A.DAT", "B.TXT", "C.BIN"}) {
        EXPECT_EQ(Read(name), std::string("yeni ") + name);
        EXPECT_FALSE(Exists(std::string("OrvakUpdate/") + name));
        const std::string base = fs::path(name).stem().string();
        const std::string ext = fs::path(name).extension().string();
        EXPECT_EQ(Read("OrvakUpdate/Archive/" + base + "_ydk1" + ext), std::string("eski ") + name);
        EXPECT_FALSE(Exists(std::string("OrvakUpdate/Archive/") + name)) << "the rotation's second name stays";
    }
    for (const platform::os::DirectoryEntry& entry : listed) {
        expected = "-- Arşivleniyor: " + Local(entry.NAME) + "\r\n" + expected;
    }
    EXPECT_EQ(Conversation(), expected);
    EXPECT_EQ(MonthlyLog(), "") << "installed files leave no monthly log line";
}

// A new file without a local copy is put in place; a second install of the same name shifts the copies.
TEST_F(InstallUpdatesTest, NewFileAndRotationOfCopies) {
    for (const char* version : {"1", "2", "3"}) {
        Download("YENI.DAT", version);
        NextAnswers answerer;
        Install();
        EXPECT_EQ(answerer.Shown().size(), 1u);
    }
    EXPECT_EQ(Read("YENI.DAT"), "3");
    EXPECT_EQ(Read("OrvakUpdate/Archive/YENI_ydk1.DAT"), "2");
    EXPECT_EQ(Read("OrvakUpdate/Archive/YENI_ydk2.DAT"), "1");
    EXPECT_FALSE(Exists("OrvakUpdate/Archive/YENI_ydk3.DAT"));
}

// The kept-out files of any case stay where they are; with nothing else there is no warning, but the
// status line still changes.
TEST_F(InstallUpdatesTest, OnlyKeptOutFilesInstallNothing) {
    for (const char* name : {"IQCQO.DLL", "lspzipx.dll", "OrvakPrg.dat", "log-202401.TXT", "TAVLO.EXE"}) {
        Download(name, "x");
    }
    // The trust files that lie in the program folder (an earlier run may have left such names here) and the
    // register's journal: kept out too, and the local files keep what they hold.
    const std::vector<std::string> trust = {"tavlo-deployment.ini", "TAVLO.INI", "parametre.dat", "kokler.pem",
                                            "OrvakPrg.dat-journal"};
    platform::settings::Deployment().trustedRoots = Path("kokler.pem");
    Write("tavlo-deployment.ini", "yerel");
    Write("kokler.pem", "yerel");
    for (const std::string& name : trust) {
        Download(name, "sunucudan");
    }
    NextAnswers answerer;
    Install();
    EXPECT_TRUE(answerer.Shown().empty());
    EXPECT_EQ(window_.Text("?STATUS"), "Güncellemeler yükleniyor...");
    for (const char* name : {"IQCQO.DLL", "lspzipx.dll", "OrvakPrg.dat", "log-202401.TXT", "TAVLO.EXE"}) {
        EXPECT_TRUE(Exists(std::string("OrvakUpdate/") + name)) << name;
        EXPECT_FALSE(Exists(name)) << name;
    }
    for (const std::string& name : trust) {
        EXPECT_EQ(Read("OrvakUpdate/" + name), "sunucudan") << name;
    }
    EXPECT_EQ(Read("tavlo-deployment.ini"), "yerel");
    EXPECT_EQ(Read("kokler.pem"), "yerel");
    EXPECT_FALSE(Exists("TAVLO.INI"));
    EXPECT_FALSE(Exists("parametre.dat"));
    platform::settings::Deployment().trustedRoots.clear();
    EXPECT_EQ(Conversation(), "");
}

// Executables and libraries are verified on the bytes that go in place: an unsigned one is neither archived
// nor installed and waits in the updater folder; a signed one and a data file go in.
TEST_F(InstallUpdatesTest, UnsignedProgramWaitsSignedOneGoesIn) {
    Write("MODUL.EXE", "eski modul");
    Write("IMZALI.DLL", "eski kitaplik");
    DownloadCopyOf(SignedFiles().File("unsigned.exe"), "MODUL.EXE");
    DownloadCopyOf(SignedFiles().File("valid.exe"), "IMZALI.DLL");
    Download("VERI.DAT", "veri");
    NextAnswers answerer;
    Install();
    ASSERT_EQ(answerer.Shown().size(), 2u);
    EXPECT_EQ(answerer.Shown()[1].title, "Orvak Update");
    EXPECT_EQ(answerer.Shown()[1].text, "Güncelleme işleminde hata oluştu.\n" + Local("MODUL.EXE"));
    EXPECT_EQ(answerer.Shown()[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(Read("MODUL.EXE"), "eski modul");
    EXPECT_TRUE(Exists("OrvakUpdate/MODUL.EXE"));
    EXPECT_FALSE(Exists("OrvakUpdate/Archive/MODUL_ydk1.EXE"));
    EXPECT_EQ(Conversation().find("MODUL.EXE"), std::string::npos);
    EXPECT_EQ(Read("IMZALI.DLL"), tavlo::test::ReadText(SignedFiles().File("valid.exe")));
    EXPECT_EQ(Read("OrvakUpdate/Archive/IMZALI_ydk1.DLL"), "eski kitaplik");
    EXPECT_EQ(Read("VERI.DAT"), "veri");
    const std::string log = MonthlyLog();
    EXPECT_NE(log.find("\t-- G\xFCncelleme Hatas\xFD: (0) " + Local("MODUL.EXE") + "\r\n"), std::string::npos);
    EXPECT_EQ(log.find("IMZALI"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(Root())) {
        EXPECT_EQ(entry.path().filename().string().find(".tavlo-"), std::string::npos) << "staged copy left";
    }
}

// With DijitalSertifika set no signature is checked.
TEST_F(InstallUpdatesTest, SwitchedOffCheckInstallsUnsignedProgram) {
    SetParameter("DijitalSertifika", "1");
    DownloadCopyOf(SignedFiles().File("unsigned.exe"), "modul.exe");
    NextAnswers answerer;
    Install();
    EXPECT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(Read("modul.exe"), tavlo::test::ReadText(SignedFiles().File("unsigned.exe")));
}

// A file that cannot be put in place (a folder holds its name) is reported, waits for the next run, and the
// next file still goes in. The next complete run installs it without a download.
TEST_F(InstallUpdatesTest, FailedMoveIsReportedAndRetriedNextRun) {
    fs::create_directory(Path("ENGEL.DAT"));
    Download("ENGEL.DAT", "engelli");
    Download("ZSON.DAT", "son");
    {
        NextAnswers answerer;
        Install();
        EXPECT_EQ(Read("ZSON.DAT"), "son");
        ASSERT_EQ(answerer.Shown().size(), 2u);
        EXPECT_EQ(answerer.Shown()[1].text, "Güncelleme işleminde hata oluştu.\n" + Local("ENGEL.DAT"));
        EXPECT_NE(MonthlyLog().find("\t-- G\xFCncelleme Hatas\xFD: (0) " + Local("ENGEL.DAT") + "\r\n"),
                  std::string::npos);
        EXPECT_NE(Conversation().find("-- Arşivleniyor: " + Local("ENGEL.DAT")), std::string::npos);
        EXPECT_EQ(Read("OrvakUpdate/ENGEL.DAT"), "engelli");
    }

    fs::remove(Path("ENGEL.DAT"));
    NextAnswers again;
    Install();
    ASSERT_EQ(again.Shown().size(), 1u);
    EXPECT_EQ(again.First().text, kWarning);
    EXPECT_EQ(Read("ENGEL.DAT"), "engelli");
}

// The new version keeps the old one's permissions: an executable stays executable.
TEST_F(InstallUpdatesTest, ReplacedFileKeepsItsPermissions) {
    Write("calistir.sh", "eski");
    fs::permissions(Path("calistir.sh"), fs::perms(0750));
    Download("calistir.sh", "yeni");
    NextAnswers answerer;
    Install();
    EXPECT_EQ(Read("calistir.sh"), "yeni");
    EXPECT_EQ(fs::status(Path("calistir.sh")).permissions() & fs::perms::mask, fs::perms(0750));
}

// After the current folder has changed, the archive lies below the new one, while the files are still
// taken from and put into the folder of the set-up.
TEST_F(InstallUpdatesTest, ArchiveFollowsTheCurrentFolder) {
    tavlo::test::TempFolder other("tavlo-updater-other");
    other.MakeFolders({"OrvakUpdate/Archive"});
    Write("K.DAT", "eski");
    Download("K.DAT", "yeni");
    tavlo::test::CurrentFolderChange moved(other.path());
    NextAnswers answerer;
    Install();
    EXPECT_EQ(Read("K.DAT"), "yeni");
    EXPECT_EQ(tavlo::test::ReadText(other / "OrvakUpdate/Archive/K_ydk1.DAT"), "eski");
    EXPECT_FALSE(Exists("OrvakUpdate/Archive/K_ydk1.DAT"));
}

} // namespace
