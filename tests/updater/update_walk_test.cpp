// The walk over the remote listings against the real update register and local folder. The client is not
// connected: each test hands the walk the listing and, for every download the walk asks for, the file.

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/clock/clock.h"
#include "platform/messages/next_answers.h"
#include "platform/net/net_ftp_client.h"
#include "platform/os/command_line.h"
#include "platform/os/paths.h"
#include "platform/text/locale.h"
#include "platform/ui/window_controller.h"
#include "updater/update_log.h"
#include "updater/update_walk.h"
#include "updater/updater_window_spec.h"
#include "updater_folder.h"

#include <optional>

namespace {

using platform::net::DirListingEntry;

constexpr std::int32_t kDay = 80000;
constexpr std::int32_t kTime = 360001;

DirListingEntry File(const std::string& name, std::int64_t size, std::int32_t date = kDay, std::int32_t time = kTime) {
    return DirListingEntry{name, date, time, size, 0, {}};
}

DirListingEntry Folder(const std::string& name) {
    return DirListingEntry{name, 0, 0, 0, platform::net::kAttribFolder, {}};
}

class UpdateWalkTest : public UpdaterFolderTest {
protected:
    void SetUp() override {
        UpdaterFolderTest::SetUp();
        ASSERT_EQ(Relate_Update->OpenFiles(0), 0);
        run_.settings.PACTION = "get";
        run_.settings.PLOCALFILENAME = Root();
        run_.settings.PREMOTEFILENAME = "/_Prg";
        run_.UpdateFolderName = "OrvakUpdate";
    }
    void TearDown() override {
        Relate_Update->CloseFiles(0);
        UpdaterFolderTest::TearDown();
    }

    // Walks one listing to its end: every download the walk asks for arrives with the listed size, unless
    // `shortBy` cuts the one named `cut`. Answers the names fetched, in order.
    std::vector<std::string> Walk(std::vector<DirListingEntry> listing, const std::string& cut = {}) {
        const std::vector<DirListingEntry> listed = listing;
        ftp_.DIRLISTINGQ.assign(listing.begin(), listing.end());
        std::vector<std::string> fetched;
        walk_.PrepareListing();
        while (run_.DownloadStarted != 0) {
            const std::string status = window_.Text("?STATUS");
            const std::size_t from = status.find(") ") + 2;
            const std::string name = status.substr(from, status.size() - from - std::string(" indiriliyor...").size());
            fetched.push_back(name);
            std::int64_t size = 0;
            for (const DirListingEntry& entry : listed) {
                size = entry.NAME == name ? entry.SIZE : size;
            }
            Write("OrvakUpdate/" + LocalNameOf(name),
                  std::string(static_cast<std::size_t>(size - (name == cut ? 1 : 0)), 'x'));
            run_.DownloadStarted = 0;
            if (!(failure_ = walk_.CheckArrival()).empty()) {
                break;
            }
            walk_.ContinueTransfer();
        }
        return fetched;
    }

    // The name of the local file that a listed name meets, regardless of case; the listed name without one.
    std::string LocalNameOf(const std::string& listed) const {
        for (const auto& entry : std::filesystem::directory_iterator(Root())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && platform::text::EqualNoCase(name, listed)) {
                return name;
            }
        }
        return listed;
    }

    void Register(const std::string& key, std::int32_t date, std::int32_t time, std::int32_t size) {
        Update& record = UpdateRecord();
        record = Update{key, date, time, size};
        ASSERT_EQ(Access_Update->TryAdd(), 0);
    }
    std::optional<Update> Registered(const std::string& key) {
        UpdateRecord().FILENAME = key;
        if (Access_Update->TryFetch("Upd:KyUpdates") != 0) {
            return std::nullopt;
        }
        return UpdateRecord();
    }
    std::string MonthlyLog() const {
        return Read(platform::os::ToNative(updater::UpdateLogFileName(platform::clock::Today())));
    }
    bool Logged(const std::string& text) const { return Conversation().find(text) != std::string::npos; }
    std::string Conversation() const { return run_.conversation.Text(); }

    updater::UpdaterRun run_;
    platform::ui::WindowController window_{updater::UpdaterWindowSpec()};
    platform::net::NetFTPClientControl ftp_;
    updater::UpdateWalk walk_{run_, window_, ftp_};
    std::string failure_;
};

// "/_Prg": only files the folder holds (by name, any case) are looked up; folders are logged and skipped,
// names that are no plain file names and files without a local namesake are dropped without a word.
TEST_F(UpdateWalkTest, ProgramFolderFetchesOnlyLocalFiles) {
    Write("prog.exe", "eski");
    Write(".gizli.dat", "h");
    const auto fetched = Walk({Folder("ALT"), File("PROG.EXE", 7), File("YOK.EXE", 3), File("a:b", 1), File("..", 1),
                               File("x/y", 1), File(".gizli.dat", 1)});
    EXPECT_EQ(fetched, std::vector<std::string>{"PROG.EXE"});
    EXPECT_TRUE(Logged("-- Atlanan Klasör: ALT\r\n"));
    EXPECT_TRUE(Logged("-- Alınan Dosya: PROG.EXE\r\n"));
    EXPECT_FALSE(Logged("YOK.EXE"));
    EXPECT_FALSE(Logged("gizli"));
    EXPECT_FALSE(Logged("a:b"));
    EXPECT_EQ(Read("OrvakUpdate/prog.exe"), "xxxxxxx") << "the download takes the local file's name";
    const auto record = Registered("PROG.EXE");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->FILEDATE, kDay);
    EXPECT_EQ(record->FILETIME, kTime);
    EXPECT_EQ(record->FILESIZE, 7);
    EXPECT_NE(MonthlyLog().find("\t-- Yeni Dosya: PROG.EXE\r\n"), std::string::npos);
    EXPECT_EQ(run_.PassNumber, 1);
    EXPECT_EQ(run_.settings.PREMOTEFILENAME, "/_Public");
}

// A registered file is up to date only when the server lists the registered date, time and size and the
// local copy exists with the registered size; in debug mode it is fetched whatever the register says.
TEST_F(UpdateWalkTest, RegisterComparison) {
    const struct {
        const char* what;
        DirListingEntry listed;
        const char* local; // nullptr: no local copy
        bool debug;
        bool fetched;
    } cases[] = {
        {"unchanged", File("A.DAT", 4), "1234", false, false},
        {"other date", File("A.DAT", 4, kDay + 1), "1234", false, true},
        {"other time", File("A.DAT", 4, kDay, kTime + 100), "1234", false, true},
        {"other size", File("A.DAT", 5), "1234", false, true},
        {"local copy of another size", File("A.DAT", 4), "12345", false, true},
        {"local copy missing", File("A.DAT", 4), nullptr, false, true},
        {"debug mode", File("A.DAT", 4), "1234", true, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(Path("A.DAT"));
        if (c.local != nullptr) {
            Write("A.DAT", c.local);
        }
        Access_Update->SetOrder();
        while (Access_Update->ReadNext() == 0) {
            Access_Update->DeleteRecord();
        }
        Register("A.DAT", kDay, kTime, 4);
        run_ = updater::UpdaterRun{run_.settings, {}, 0, 0, 1, 0, "OrvakUpdate", {}, {}};
        Glo.Debug = c.debug ? 1 : 0;
        platform::messages::NextAnswers answerer;
        const auto fetched = Walk({File("B.DAT", 1, 1, 1), c.listed});
        EXPECT_EQ(fetched.size() == 2, c.fetched) << c.what;
        EXPECT_TRUE(Logged("-- Alınan Dosya: A.DAT\r\n")) << c.what;
        EXPECT_EQ(Registered("A.DAT")->FILESIZE, c.listed.SIZE) << c.what;
    }
    Glo.Debug = 0;
    const std::string log = MonthlyLog();
    EXPECT_NE(log.find("\t-- G\xFCncellenen Dosya: A.DAT\r\n"), std::string::npos);
}

// The counter counts every entry taken, folders and dropped names included.
TEST_F(UpdateWalkTest, StatusCountsEveryEntry) {
    run_.PassNumber = 1;
    std::vector<std::string> statuses;
    ftp_.DIRLISTINGQ = {Folder("K1"), File("İLK.DAT", 1), Folder("K2"), Folder("K3"), File("son.dat", 2)};
    walk_.PrepareListing();
    statuses.push_back(window_.Text("?STATUS"));
    Write("OrvakUpdate/İLK.DAT", "x");
    EXPECT_EQ(walk_.CheckArrival(), "");
    walk_.ContinueTransfer();
    statuses.push_back(window_.Text("?STATUS"));
    EXPECT_EQ(statuses, (std::vector<std::string>{"(2/5) İLK.DAT indiriliyor...", "(5/5) son.dat indiriliyor..."}));
    EXPECT_EQ(window_.Text("?QUEUEPROGRESS"), "5");
    EXPECT_FALSE(window_.Control("?FILEPROGRESS")->isHidden());
    EXPECT_TRUE(Registered("İLK.DAT")) << "the key is the name upper-cased";
}

// A file in both folders has one record: the second pass compares with what the first one wrote.
TEST_F(UpdateWalkTest, FileInBothFoldersHasOneRecord) {
    Write("ORTAK.DLL", "1234");
    EXPECT_EQ(Walk({File("ORTAK.DLL", 4)}), std::vector<std::string>{"ORTAK.DLL"});
    platform::messages::NextAnswers answerer; // the install at the end of the second pass
    EXPECT_EQ(Walk({File("ortak.dll", 4)}), std::vector<std::string>{});
    EXPECT_EQ(Read("ORTAK.DLL"), "1234") << "not signed: the install leaves it";
    ASSERT_TRUE(Registered("ORTAK.DLL"));
    EXPECT_EQ(Registered("ORTAK.DLL")->FILESIZE, 4);
}

// A download that arrives short ends the run: the file is gone and the record is as it was before, so the
// next run fetches the file again, both for a new and for a changed file.
TEST_F(UpdateWalkTest, ShortDownloadPutsTheRecordBack) {
    run_.PassNumber = 1;
    Walk({File("YENI.DAT", 10)}, "YENI.DAT");
    EXPECT_NE(failure_.find("YENI.DAT"), std::string::npos);
    EXPECT_FALSE(Registered("YENI.DAT"));
    EXPECT_FALSE(Exists("OrvakUpdate/YENI.DAT"));

    Register("ESKI.DAT", kDay - 5, kTime, 3);
    Write("ESKI.DAT", "abc");
    ftp_.DIRLISTINGQ.clear();
    Walk({File("ESKI.DAT", 10)}, "ESKI.DAT");
    ASSERT_TRUE(Registered("ESKI.DAT"));
    EXPECT_EQ(Registered("ESKI.DAT")->FILEDATE, kDay - 5);
    EXPECT_EQ(Registered("ESKI.DAT")->FILESIZE, 3);
}

// The register counts a file only once it has arrived whole: while the download is in flight the record is
// as it was, a transfer cut off leaves it so (the partial file goes), and an arrival writes the listed values.
TEST_F(UpdateWalkTest, RecordIsWrittenOnlyWhenTheFileHasArrived) {
    run_.PassNumber = 1;
    Register("DEGISEN.DAT", kDay - 1, kTime, 2);
    ftp_.DIRLISTINGQ = {File("DEGISEN.DAT", 9), File("YENI.DAT", 3)};
    walk_.PrepareListing();
    ASSERT_EQ(run_.DownloadStarted, 1);
    EXPECT_EQ(Registered("DEGISEN.DAT")->FILESIZE, 2) << "not yet arrived";
    Write("OrvakUpdate/DEGISEN.DAT", "yar");
    walk_.AbandonDownload();
    EXPECT_EQ(Registered("DEGISEN.DAT")->FILESIZE, 2);
    EXPECT_EQ(Registered("DEGISEN.DAT")->FILEDATE, kDay - 1);
    EXPECT_FALSE(Exists("OrvakUpdate/DEGISEN.DAT"));

    ftp_.DIRLISTINGQ = {File("YENI.DAT", 3)};
    walk_.PrepareListing();
    ASSERT_EQ(run_.DownloadStarted, 1);
    EXPECT_FALSE(Registered("YENI.DAT")) << "a new file is not registered before it has arrived";
    Write("OrvakUpdate/YENI.DAT", "abc");
    EXPECT_EQ(walk_.CheckArrival(), "");
    ASSERT_TRUE(Registered("YENI.DAT"));
    EXPECT_EQ(Registered("YENI.DAT")->FILESIZE, 3);
    EXPECT_EQ(Registered("YENI.DAT")->FILEDATE, kDay);
}

// Nothing the server lists under a name the updater keeps out is downloaded, whatever its case, under the
// listed name or the local file it meets: the trust files, the register and its journal, the monthly logs,
// the libraries, the console's own file and the updater's temporary names.
TEST_F(UpdateWalkTest, KeptOutNamesAreNeverDownloaded) {
    platform::os::SetCommandLine("tavlo.exe /neterrors");
    Write("tavlo-deployment.ini", "[Deployment]\n");
    run_.PassNumber = 1;
    const std::vector<std::string> kept = {
        "tavlo-deployment.ini", "TAVLO-DEPLOYMENT.İNİ", "Parametre.DAT",  "PARAMETRE.dat", "tavlo.INI", "TAVLO.ını",
        "OrvakPrg.dat",         "orvakprg.dat-journal", "Log-202612.txt", "IQCQO.DLL",     "TAVLO.EXE", ".A.DAT.part",
        "A.DAT.tavlo-Ab12Cd"};
    std::vector<DirListingEntry> listing;
    for (const std::string& name : kept) {
        listing.push_back(File(name, 1));
    }
    listing.push_back(File("GERCEK.DAT", 1));
    platform::messages::NextAnswers answerer;
    EXPECT_EQ(Walk(listing), std::vector<std::string>{"GERCEK.DAT"});
    EXPECT_EQ(Read("tavlo-deployment.ini"), "[Deployment]\n");
    for (const std::string& name : kept) {
        EXPECT_FALSE(Logged("-- Alınan Dosya: " + name + "\r\n")) << name;
    }
}

// Two empty listings lead straight to the install and the end of the run.
TEST_F(UpdateWalkTest, EmptyListingsEndTheRun) {
    Walk({});
    EXPECT_EQ(run_.PassNumber, 1);
    platform::messages::NextAnswers answerer;
    Walk({});
    EXPECT_EQ(run_.PassNumber, 2);
    EXPECT_TRUE(answerer.Shown().empty());
    EXPECT_EQ(Conversation(), "-- Tamamlandı\r\n");
    EXPECT_EQ(window_.Text("?STATUS"), "İşlem Tamamlandı");
    EXPECT_NE(MonthlyLog().find("\t\xDD\xFElem tamamland\xFD\r\n"), std::string::npos);
    EXPECT_EQ(window_.PendingEvents(), 1u) << "the close-window event outside debug mode";
}

} // namespace
