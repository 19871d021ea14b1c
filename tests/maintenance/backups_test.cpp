// The three backups on a program folder of their own: where each archive goes, which year folders it holds,
// the numbered copies, the messages, and the window that shows the runs.

#include "maintenance/backup_folder.h"
#include "maintenance/backup_window.h"
#include "maintenance/backups.h"
#include "maintenance/rotate_backups.h"

#include "core/data/refresh_registers.h"
#include "platform/messages/message.h"
#include "platform/messages/next_answers.h"
#include "platform/ui/browse_list.h"
#include "program_folder.h"
#include "support/fresh_child.h"
#include "support/small_file_system.h"
#include "zip_fixture.h"

#include <QApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace {

using maintenance::BackupArchiveComment;
using maintenance::BackupEntryPrefix;
using maintenance::BackupFirm;
using maintenance::BackupFolder;
using maintenance::BackupWindow;
using maintenance::BackupYear;
using maintenance::BackupYearFolder;
using platform::messages::NextAnswers;
using tavlo::test::SevenZip;
namespace fs = std::filesystem;

const std::string kWarning = "Bu işlem öncesinde tüm kullanıcıların programdan çıktığına emin olunuz.";

class BackupsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        for (const char* folder : {"ABC/FENTAL/2024", "ABC/FENTAL/2023", "ABC/SUVANI/2024", "Çağ Ltd/LOPREN/2024"})
            Write(std::string(folder) + "/VERI.DAT", std::string("veri of ") + folder);
        Write("ABC/FENTAL/2024/Alt Klasör/EK.DAT", "ek");
        RefreshRegisters();
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        tavlo::test::MakeFolder((Root() / relative).parent_path());
        tavlo::test::WriteText(Root() / relative, bytes);
    }
    std::string At(const std::string& relative) const { return (Root() / relative).string(); }
    // The names of the entries that hold files, as the independent reader lists them.
    std::set<std::string> Entries(const std::string& archive, const std::string& password = "") const {
        const auto listing = SevenZip({"l", "-slt", "-p" + password, archive});
        std::set<std::string> names;
        if (!listing)
            return {"(the reader failed)"};
        const std::regex entry("Path = (.*)\\nFolder = -");
        for (std::sregex_iterator it(listing->begin(), listing->end(), entry), end; it != end; ++it)
            names.insert((*it)[1]);
        return names;
    }
};

TEST_F(BackupsTest, YearFolderBackupBelowTheProgramFolderWithPasswordAndCopies) {
    SetParameter("YedeklemeSifresi", "bordro gizli  ");
    for (int run = 0; run < 2; ++run) {
        NextAnswers answerer;
        EXPECT_TRUE(BackupYearFolder("ABC", "FENTAL", "2024"));
        ASSERT_EQ(answerer.Shown().size(), 1u) << answerer.Shown().back().text;
        EXPECT_EQ(answerer.First().title, "Veri Yedeklemesi");
        EXPECT_EQ(answerer.First().text, kWarning);
        EXPECT_EQ(answerer.First().icon, platform::messages::MessageIcon::Tick);
        EXPECT_EQ(answerer.First().buttons, std::vector<std::string>{"&Tamam"});
    }
    const std::string archive = At("ABC/FENTAL/yedek_2024.zip");
    EXPECT_TRUE(SevenZip({"t", "-pbordro gizli", archive}).has_value());
    EXPECT_FALSE(SevenZip({"t", "-pbaşka", archive}).has_value());
    EXPECT_EQ(Entries(archive, "bordro gizli"),
              (std::set<std::string>{"ABC/FENTAL/2024/VERI.DAT", "ABC/FENTAL/2024/Alt Klasör/EK.DAT"}));
    // The first run's archive was moved aside before the second wrote its own.
    EXPECT_TRUE(SevenZip({"t", "-pbordro gizli", At("ABC/FENTAL/yedek_2024_ydk1.zip")}).has_value());
}

TEST_F(BackupsTest, FirmAndYearBackupsGatherTheirFoldersFromTheRegister) {
    {
        NextAnswers answerer;
        EXPECT_TRUE(BackupFirm("ABC"));
        EXPECT_TRUE(BackupYear("2024"));
        EXPECT_EQ(answerer.Shown().size(), 2u);
    }
    EXPECT_EQ(Entries(At("yedek_ABC.zip")),
              (std::set<std::string>{"ABC/FENTAL/2023/VERI.DAT", "ABC/FENTAL/2024/VERI.DAT",
                                     "ABC/FENTAL/2024/Alt Klasör/EK.DAT", "ABC/SUVANI/2024/VERI.DAT"}));
    EXPECT_EQ(Entries(At("yedek_2024.zip")),
              (std::set<std::string>{"ABC/FENTAL/2024/VERI.DAT", "ABC/FENTAL/2024/Alt Klasör/EK.DAT",
                                     "ABC/SUVANI/2024/VERI.DAT", "Çağ Ltd/LOPREN/2024/VERI.DAT"}));
    // The runs come in the register's order: the last folder of the firm is the one the comment names.
    const auto listing = SevenZip({"l", "-slt", At("yedek_ABC.zip")});
    ASSERT_TRUE(listing.has_value());
    EXPECT_NE(listing->find("Klasör: " + At("ABC/SUVANI/2024")), std::string::npos) << *listing;
}

TEST_F(BackupsTest, ArchiveNamesInTheBackupFolder) {
    Write("Yedek Klasörü/.keep", "");
    SetParameter("YedeklemeKlasoru", At("Yedek Klasörü") + "   ");
    NextAnswers answerer;
    EXPECT_TRUE(BackupYearFolder("ABC", "FENTAL", "2024"));
    EXPECT_TRUE(BackupFirm("Çağ Ltd"));
    EXPECT_TRUE(BackupYear("2023"));
    EXPECT_TRUE(fs::exists(At("Yedek Klasörü/yedek_ABC-FENTAL-2024.zip")));
    EXPECT_EQ(Entries(At("Yedek Klasörü/yedek_Çağ Ltd.zip")), (std::set<std::string>{"Çağ Ltd/LOPREN/2024/VERI.DAT"}));
    EXPECT_EQ(Entries(At("Yedek Klasörü/yedek_2023.zip")), (std::set<std::string>{"ABC/FENTAL/2023/VERI.DAT"}));
    EXPECT_FALSE(fs::exists(At("ABC/FENTAL/yedek_2024.zip")));
}

TEST_F(BackupsTest, MissingBackupFolderStopsBeforeAnythingIsRotatedOrWritten) {
    Write("ABC/FENTAL/yedek_2024.zip", "önceki");
    SetParameter("YedeklemeKlasoru", At("YokKlasör"));
    for (const auto& backup :
         std::vector<std::function<bool()>>{[] { return BackupYearFolder("ABC", "FENTAL", "2024"); },
                                            [] { return BackupFirm("ABC"); }, [] { return BackupYear("2024"); }}) {
        NextAnswers answerer;
        EXPECT_FALSE(backup());
        ASSERT_EQ(answerer.Shown().size(), 2u);
        EXPECT_EQ(answerer.Shown()[1].title, "Yedek Alınamıyor");
        EXPECT_EQ(answerer.Shown()[1].text,
                  "Yedekleme klasörü bulunamadı. Lütfen kontrol ediniz.\n\"" + At("YokKlasör") + "\"");
        EXPECT_EQ(answerer.Shown()[1].icon, platform::messages::MessageIcon::Exclamation);
    }
    EXPECT_EQ(tavlo::test::ReadText(At("ABC/FENTAL/yedek_2024.zip")), "önceki");
    EXPECT_FALSE(fs::exists(At("ABC/FENTAL/yedek_2024_ydk1.zip")));
    EXPECT_FALSE(fs::exists(At("YokKlasör")));
}

// A folder whose data cannot all be taken up fails alone, its message naming the file and the system's reason;
// the next folder still follows and the archive holds what landed.
TEST_F(BackupsTest, FailedRunNamesTheFileAndTheNextFolderStillFollows) {
    // A link that leads nowhere: the folder's files cannot all be taken up.
    fs::create_symlink(At("ABC/FENTAL/2024/yok.dat"), At("ABC/FENTAL/2024/KIRIK.DAT"));
    NextAnswers answerer;
    EXPECT_TRUE(BackupFirm("ABC"));
    ASSERT_EQ(answerer.Shown().size(), 2u);
    EXPECT_EQ(answerer.Shown()[1].text, "Hata Oluştu: 3\nDosya okunamadı, klasör yedeklenemedi. Lütfen kontrol "
                                        "ediniz.\n\"" +
                                            At("ABC/FENTAL/2024/KIRIK.DAT") + "\"\nNo such file or directory");
    EXPECT_EQ(answerer.Shown()[1].title, "");
    EXPECT_EQ(answerer.Shown()[1].icon, platform::messages::MessageIcon::None);
    EXPECT_EQ(Entries(At("yedek_ABC.zip")),
              (std::set<std::string>{"ABC/FENTAL/2023/VERI.DAT", "ABC/SUVANI/2024/VERI.DAT"}));
}

// A file the backup may not read: the same, with the system's reason for it.
TEST_F(BackupsTest, UnreadableFileIsNamedWithTheReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "every file is readable to the superuser";
    Write("ABC/SUVANI/2024/GIZLI.DAT", "gizli");
    fs::permissions(At("ABC/SUVANI/2024/GIZLI.DAT"), fs::perms::none);
    NextAnswers answerer;
    EXPECT_TRUE(BackupYearFolder("ABC", "SUVANI", "2024"));
    fs::permissions(At("ABC/SUVANI/2024/GIZLI.DAT"), fs::perms::owner_all);
    ASSERT_EQ(answerer.Shown().size(), 2u);
    EXPECT_EQ(answerer.Shown()[1].text, "Hata Oluştu: 3\nDosya okunamadı, klasör yedeklenemedi. Lütfen kontrol "
                                        "ediniz.\n\"" +
                                            At("ABC/SUVANI/2024/GIZLI.DAT") + "\"\nPermission denied");
    EXPECT_FALSE(fs::exists(At("ABC/SUVANI/yedek_2024.zip")));
}

// A year folder without files writes no archive and moves none: the previous archive keeps its name.
TEST_F(BackupsTest, BackupThatWritesNothingLeavesEveryCopyWhereItIs) {
    tavlo::test::MakeFolder(Root() / "ABC/LOPREN/2024/boş");
    Write("ABC/LOPREN/yedek_2024.zip", "önceki");
    Write("ABC/LOPREN/yedek_2024_ydk1.zip", "daha önceki");
    NextAnswers answerer;
    EXPECT_TRUE(BackupYearFolder("ABC", "LOPREN", "2024"));
    EXPECT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(tavlo::test::ReadText(At("ABC/LOPREN/yedek_2024.zip")), "önceki");
    EXPECT_EQ(tavlo::test::ReadText(At("ABC/LOPREN/yedek_2024_ydk1.zip")), "daha önceki");
    EXPECT_FALSE(fs::exists(At("ABC/LOPREN/yedek_2024_ydk2.zip")));
    EXPECT_EQ(std::distance(fs::directory_iterator(At("ABC/LOPREN")), fs::directory_iterator()), 3);
}

TEST_F(BackupsTest, EntryPrefixesFromTheProgramFolder) {
    EXPECT_EQ(BackupEntryPrefix(At("ABC/FENTAL/2024")), "ABC/FENTAL/2024/");
    EXPECT_EQ(BackupEntryPrefix(At("ABC/FENTAL/2024") + "/"), "ABC/FENTAL/2024/");
    EXPECT_EQ(BackupEntryPrefix("/başka/yer/2024"), "2024/");
}

TEST_F(BackupsTest, CommentNamesTheFolderAndTheTime) {
    const std::string comment = BackupArchiveComment("/p/ABC/FENTAL/2024");
    EXPECT_EQ(comment.rfind("Orvak Bilişim Veri Yedekleri\n\nKlasör: /p/ABC/FENTAL/2024\n\nYedekleme Tarihi: ", 0), 0u)
        << comment;
    EXPECT_GT(comment.size(), std::string("Orvak Bilişim Veri Yedekleri\n\nKlasör: /p/ABC/FENTAL/2024\n\n"
                                          "Yedekleme Tarihi: ")
                                      .size() +
                                  8);
}

// Watches the backup window while a run works: every paint, and the progress values seen at those paints.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget != nullptr &&
            widget->window()->windowTitle() == QString::fromUtf8("Yedekleme İşlemi")) {
            ++paints;
            if (auto* bar = qobject_cast<QProgressBar*>(widget))
                values.insert(bar->value());
        }
        return false;
    }
    int paints = 0;
    std::set<int> values;
};

TEST_F(BackupsTest, WindowPaintsAndItsProgressMovesWhileTheZipRuns) {
    // Above the size the workers take whole: this file is compressed while it is written, a piece at a time,
    // which takes long on any machine next to the window's looks at the progress.
    Write("ABC/FENTAL/2024/BUYUK.DAT", tavlo::test::RandomBytes(40u << 20, 1));
    PaintWatch watch;
    std::int32_t result = -1;
    BackupFolder(At("yedek.zip"), At("ABC/FENTAL/2024"), "", result);
    EXPECT_EQ(result, 0);
    EXPECT_GT(watch.paints, 4);
    // Beyond the start and the end, at least one value in between was painted.
    EXPECT_TRUE(watch.values.count(0) == 1 && watch.values.count(100) == 1) << watch.values.size();
    EXPECT_GE(watch.values.size(), 3u);
    // The window is gone when the run is over.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->windowTitle() == QString::fromUtf8("Yedekleme İşlemi"));
}

TEST_F(BackupsTest, WindowShowsWhatTheComponentReports) {
    BackupWindow window(At("yedek_ABC.zip"));
    window.Open();
    EXPECT_EQ(window.Controller().Caption(), "Yedekleme İşlemi");
    EXPECT_EQ(window.Controller().Text("?STRING1"), "Zip Dosyası");
    EXPECT_EQ(window.Controller().Text("?PAR:ZIPNAME"), At("yedek_ABC.zip"));
    const std::string longName(300, 'x');
    window.ShowZipProgress({40, 7, "ABC/FENTAL/2024/B.DAT", {"ABC/FENTAL/2024/A.DAT", "ABC/FENTAL/2024/B.DAT"}});
    window.ShowZipProgress({100, 9, longName, {longName}});
    EXPECT_EQ(window.Controller().Text("?PROGRESS1"), "100");
    EXPECT_EQ(window.Controller().Text("?PROGRESS2"), "9");
    EXPECT_EQ(window.Controller().Text("?PROGRESS3"), longName);
    ASSERT_EQ(window.ZipFileQueue().size(), 3u);
    EXPECT_EQ(window.ZipFileQueue()[2], std::string(254, 'x'));
    auto* list = window.Controller().ControlAs<platform::ui::BrowseList>("?LIST1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Rows().size(), 3u);
    EXPECT_EQ(list->CurrentRow(), 2);
}

// The backup folder on a disk of its own that takes no more writes. What the child saw comes back as text:
// the return, the messages after the warning, and what the backup folder holds.
class BackupDiskTroubleTest : public BackupsTest {
protected:
    void SetUp() override {
        BackupsTest::SetUp();
        tavlo::test::MakeFolder(disk);
        SetParameter("YedeklemeKlasoru", disk.string());
        SetParameter("YedekAdedi", "3");
    }
    std::string Disk(const std::string& name) const { return (disk / name).string(); }
    // The names in the backup folder, in order.
    std::string Holds() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(disk))
            names.insert(entry.path().filename().string());
        std::string out;
        for (const std::string& name : names)
            out += " " + name;
        return out;
    }
    static std::string Told(bool returned, const NextAnswers& answerer) {
        std::string out = returned ? "true" : "false";
        for (std::size_t i = 1; i < answerer.Shown().size(); ++i)
            out += "\n" + answerer.Shown()[i].title + ": " + answerer.Shown()[i].text;
        return out;
    }
    // The archive's bytes compared with what it held, and whether the independent reader takes it whole.
    std::string Kept(const std::string& name, const std::string& bytes) const {
        if (!fs::exists(Disk(name)))
            return name + " missing";
        return name + (tavlo::test::ReadText(Disk(name)) == bytes ? " same" : " changed") +
               (SevenZip({"t", Disk(name)}).has_value() ? " readable" : " unreadable");
    }

    fs::path disk = Root() / "Yedek";
};

// A failed year-folder backup says why, once; the previous archive has not been moved aside, so it and its
// copy stay where they were, byte for byte.
TEST_F(BackupDiskTroubleTest, YearFolderBackupOnADiskThatTakesNoMoreWrites) {
    TAVLO_SKIP_WITHOUT_SMALL_FILE_SYSTEMS(disk);
    const std::string archive = "yedek_ABC-FENTAL-2024.zip";
    const std::string copy1 = "yedek_ABC-FENTAL-2024_ydk1.zip";
    const std::string cause = "\n\"" + At("ABC/FENTAL/2024") + "\"";
    const struct {
        const char* what;
        bool readOnly;
        std::string told;
        std::string holds;
    } cases[] = {
        {"full", false,
         "true\n: Hata Oluştu: 3\nYedekleme diskinde yer kalmadı, klasör yedeklenemedi. Lütfen kontrol ediniz." + cause,
         " dolu " + archive + " " + copy1},
        {"read-only", true,
         "true\n: Hata Oluştu: 3\nYedekleme diski salt okunur, klasör yedeklenemedi. Lütfen kontrol ediniz." + cause,
         " " + archive + " " + copy1},
    };
    for (const auto& c : cases) {
        const tavlo::test::ChildAnswer answer = tavlo::test::OnSmallFileSystemInFreshProcess(disk, [&] {
            for (int run = 0; run < 2; ++run) {
                NextAnswers answerer;
                if (!BackupYearFolder("ABC", "FENTAL", "2024") || answerer.Shown().size() != 1)
                    return std::string("an earlier backup failed");
            }
            const std::string previous = tavlo::test::ReadText(Disk(archive));
            const std::string older = tavlo::test::ReadText(Disk(copy1));
            if (c.readOnly) {
                if (std::string problem = tavlo::test::RemountReadOnly(disk); !problem.empty())
                    return problem;
            } else {
                tavlo::test::FillUp(disk);
            }
            NextAnswers answerer;
            const bool returned = BackupYearFolder("ABC", "FENTAL", "2024");
            return Told(returned, answerer) + "\nholds:" + Holds() + "\nkept: " + Kept(archive, previous) + ", " +
                   Kept(copy1, older);
        });
        ASSERT_TRUE(answer.ran) << answer.text;
        EXPECT_EQ(answer.text,
                  c.told + "\nholds:" + c.holds + "\nkept: " + archive + " same readable, " + copy1 + " same readable")
            << c.what;
    }
}

// The disk fills with the second of the firm's three year folders: that folder is reported by name, once; the
// third is not tried, since it could only fill the disk again; the archive holds exactly what landed before
// and reads back whole.
TEST_F(BackupDiskTroubleTest, FirmBackupWhoseDiskFillsPartWay) {
    TAVLO_SKIP_WITHOUT_SMALL_FILE_SYSTEMS(disk);
    Write("ABC/FENTAL/2023/RESIM.DAT", tavlo::test::RandomBytes(300'000, 4));
    const tavlo::test::ChildAnswer answer = tavlo::test::OnSmallFileSystemInFreshProcess(disk, [&] {
        NextAnswers answerer;
        const bool returned = BackupFirm("ABC");
        std::ostringstream out;
        out << Told(returned, answerer) << "\nholds:" << Holds() << "\nentries:";
        for (const std::string& name : Entries(Disk("yedek_ABC.zip")))
            out << " " << name;
        out << (SevenZip({"t", Disk("yedek_ABC.zip")}).has_value() ? "\nreadable" : "\nunreadable");
        return out.str();
    });
    ASSERT_TRUE(answer.ran) << answer.text;
    EXPECT_EQ(answer.text, "true\n: Hata Oluştu: 3\nYedekleme diskinde yer kalmadı, klasör yedeklenemedi. Lütfen "
                           "kontrol ediniz.\n\"" +
                               At("ABC/FENTAL/2023") +
                               "\"\nholds: yedek_ABC.zip\nentries: ABC/FENTAL/2024/Alt Klasör/EK.DAT "
                               "ABC/FENTAL/2024/VERI.DAT\nreadable");
}

// A firm backup whose archive fits twice on the disk, but not three times: the second backup is written once,
// beside the first, which becomes copy 1 only when the new archive is whole.
TEST_F(BackupDiskTroubleTest, SecondFirmBackupNeedsRoomForItsArchiveBesideThePreviousOnly) {
    TAVLO_SKIP_WITHOUT_SMALL_FILE_SYSTEMS(disk);
    for (const char* folder : {"ABC/FENTAL/2024", "ABC/FENTAL/2023", "ABC/SUVANI/2024"})
        Write(std::string(folder) + "/RESIM.DAT", tavlo::test::RandomBytes(30'000, 5));
    const tavlo::test::ChildAnswer answer = tavlo::test::OnSmallFileSystemInFreshProcess(disk, [&] {
        std::ostringstream out;
        for (int run = 0; run < 2; ++run) {
            NextAnswers answerer;
            out << Told(BackupFirm("ABC"), answerer) << " ";
        }
        out << "holds:" << Holds() << "\nentries:";
        for (const std::string& name : Entries(Disk("yedek_ABC.zip")))
            out << " " << name;
        out << (SevenZip({"t", Disk("yedek_ABC_ydk1.zip")}).has_value() ? "\ncopy readable" : "\ncopy unreadable");
        return out.str();
    });
    ASSERT_TRUE(answer.ran) << answer.text;
    EXPECT_EQ(answer.text,
              "true true holds: yedek_ABC.zip yedek_ABC_ydk1.zip\nentries: ABC/FENTAL/2023/RESIM.DAT "
              "ABC/FENTAL/2023/VERI.DAT ABC/FENTAL/2024/Alt Klasör/EK.DAT ABC/FENTAL/2024/RESIM.DAT "
              "ABC/FENTAL/2024/VERI.DAT ABC/SUVANI/2024/RESIM.DAT ABC/SUVANI/2024/VERI.DAT\ncopy readable");
}

} // namespace
