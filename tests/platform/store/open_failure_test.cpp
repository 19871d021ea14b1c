// The open paths: creation of a missing file, and every failure with its message, its end of the program
// and, above all, the file on disk left exactly as it was.

#include "platform/store/store_error.h"
#include "raw_file.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace store_test {
namespace {

using platform::store::FileManager;
using platform::store::kLevelBenign;
using platform::store::kLevelFatal;
using platform::store::StoreKind;
namespace fs = std::filesystem;

// The fatal path appends this to every message text, as the error manager test also shows.
const std::string kSuffix = "  Press OK to end this application";

class OpenFailureTest : public ::testing::Test {
protected:
    void SetUp() override { platform::text::InstallTurkishLocale(); }

    // A parameter file with a few records under an owner name, closed again.
    void MakeFile(const std::string& path, const std::string& owner, int records = 3) {
        // The file is built with its own FileManager and record, so the fixture's file stays
        // unbound until Open is called.
        FileManager maker;
        Param record;
        Bind(maker, ParamSchema(), record, StoreKind::EncryptedFile, path, manager, owner);
        ASSERT_EQ(maker.OpenFile(), kLevelBenign);
        for (int i = 0; i < records; ++i) {
            // Each record carries 3000 bytes of data, so the 20-record files used by the
            // truncation cases are large enough to be cut.
            record = {"P" + std::to_string(i), 0, 0, "", "", "açıklama", std::string(3000, 'd')};
            ASSERT_EQ(maker.TryAdd(), 0);
        }
        maker.CloseFile();
        // Messages from building the file are cleared, so a test sees only those of its own open.
        errors.messages.clear();
    }

    int Open(const std::string& path, const std::string& owner = kOwner) {
        // The fixture's file is bound again on every call, so one test can open the same path
        // several times, even under another owner name.
        Bind(file, ParamSchema(), param, StoreKind::EncryptedFile, path, manager, owner);
        return file.OpenFile();
    }

    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename().string());
        }
        // The names are sorted because directory order is unspecified, which lets lists taken
        // before and after be compared directly.
        std::sort(names.begin(), names.end());
        return names;
    }

    tavlo::test::TempFolder folder{"tavlo-store"};
    platform::store::ErrorManager manager;
    tavlo::test::RecordingErrors errors{manager};
    FileManager file;
    Param param;
};

TEST_F(OpenFailureTest, MissingFileIsCreatedEmptyAndOpens) {
    std::string path = folder / "Parametre.DAT";
    ASSERT_EQ(Open(path), kLevelBenign);
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(file.Records(), 0);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Parametre.DAT"}) << "no building file may be left behind";
    file.CloseFile();
    EXPECT_FALSE(file.IsOpen());
    // The new file is under the owner name: it opens again, and not under another.
    ASSERT_EQ(Open(path), kLevelBenign);
    file.CloseFile();
    // The owner name given at creation takes part in opening the file: the same path under another
    // owner fails as fatal.
    EXPECT_EQ(Open(path, "BASKASAHIP12"), kLevelFatal);
}

struct BadFile {
    const char* name;
    // The maker receives the fixture by reference, so the makers that need MakeFile can reach it
    // through BadFileTest.
    void (*make)(OpenFailureTest& test, const std::string& path);
};

// Lets googletest print a parameter by its name instead of by its raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

std::string RandomBytes(std::size_t count) {
    // The fixed seed gives the same bytes on every run, so a failure repeats; each byte keeps the
    // low 8 bits of one generator output.
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

class BadFileTest : public OpenFailureTest, public ::testing::WithParamInterface<BadFile> {
public:
    // A public wrapper around the protected MakeFile, so the lambdas in kBadFiles can call it.
    // Their casts to BadFileTest& hold because make is called only with *this from a BadFileTest
    // test.
    void Make(const std::string& path, const std::string& owner, int records) { MakeFile(path, owner, records); }
};

TEST_P(BadFileTest, OpenFailsWithTheAccessErrorAndLeavesTheFileAsItWas) {
    std::string path = folder / "Parametre.DAT";
    GetParam().make(*this, path);
    // An ASSERT inside a maker ends only that lambda, so the test itself has to stop here.
    ASSERT_FALSE(HasFatalFailure());
    // The bytes and the folder names are taken now, so the failed open can be shown to change
    // neither.
    std::string before = tavlo::test::ReadText(path);
    std::vector<std::string> namesBefore = FolderNames();

    EXPECT_EQ(Open(path), kLevelFatal);

    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(errors.messages.size(), 1u) << errors.messages.front().title;
    const auto& message = errors.messages.front();
    EXPECT_EQ(message.title, "Tablo Erişim Hatası");
    // The message text is built from ErrorText, so the shown message and ErrorText must agree; the
    // next check keeps that from passing on an empty text.
    EXPECT_EQ(message.text, "(" + path + ") tablosu açılamadı.  Hata: " + file.ErrorText() + "." + kSuffix);
    EXPECT_FALSE(file.ErrorText().empty());
    EXPECT_EQ(message.buttons, std::vector<platform::store::Answer>{platform::store::Answer::Ok});
    // RecordingErrors records the ending with status 1 instead of ending the process, so the
    // checks below still run.
    EXPECT_EQ(errors.endings, std::vector<int>{1});
    EXPECT_TRUE(tavlo::test::ReadText(path) == before) << "the file must stay byte for byte as it was";
    EXPECT_EQ(FolderNames(), namesBefore);
}

const BadFile kBadFiles[] = {
    {"OtherOwner",
     [](OpenFailureTest& t, const std::string& p) { static_cast<BadFileTest&>(t).Make(p, "BASKASAHIP12", 3); }},
    {"RandomBytes", [](OpenFailureTest&, const std::string& p) { tavlo::test::WriteText(p, RandomBytes(8192)); }},
    {"ZeroLength", [](OpenFailureTest&, const std::string& p) { tavlo::test::WriteText(p, ""); }},
    {"PlainText", [](OpenFailureTest&, const std::string& p) { tavlo::test::WriteText(p, "PARAMETRE=DEGER\r\n"); }},
    {"HeaderThenGarbage",
     [](OpenFailureTest&, const std::string& p) {
         // The 16-byte SQLite header, terminating NUL included (hence the explicit length), is
         // followed by random bytes, giving 4096 bytes in all.
         tavlo::test::WriteText(p, std::string("SQLite format 3\0", 16) + RandomBytes(4080));
     }},
    {"UnencryptedDatabase",
     [](OpenFailureTest&, const std::string& p) {
         platform::store::Database plain;
         // A plain SQLite database made with the library alone: a records table and user_version
         // 1, without the store's owner name.
         ASSERT_EQ(plain.Open(p, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
         ASSERT_EQ(plain.Exec("CREATE TABLE records (_id INTEGER PRIMARY KEY); PRAGMA user_version = 1"), SQLITE_OK);
     }},
    {"TruncatedAtPage",
     [](OpenFailureTest& t, const std::string& p) {
         static_cast<BadFileTest&>(t).Make(p, kOwner, 20);
         // Half the size, rounded down to a multiple of 1024; for example 100000 bytes becomes
         // 50000, and 50000 / 1024 * 1024 gives 49152.
         fs::resize_file(p, fs::file_size(p) / 2 / 1024 * 1024);
     }},
    {"TruncatedMidPage",
     [](OpenFailureTest& t, const std::string& p) {
         static_cast<BadFileTest&>(t).Make(p, kOwner, 20);
         // Cutting 300 bytes does not, in general, end the file on a 1024-byte boundary, unlike
         // the case above.
         fs::resize_file(p, fs::file_size(p) - 300);
     }},
    {"OtherLayout",
     [](OpenFailureTest&, const std::string& p) {
         // A separate manager and recorder, so building the Year file adds nothing to the
         // fixture's recorded messages.
         platform::store::ErrorManager quiet;
         tavlo::test::RecordingErrors record(quiet);
         FileManager other;
         Year year;
         // A valid store file, but with the Year layout, so the Param open finds a layout that is
         // not its own.
         Bind(other, YearSchema(), year, StoreKind::EncryptedFile, p, quiet);
         ASSERT_EQ(other.OpenFile(), kLevelBenign);
         other.CloseFile();
     }},
    {"NewerVersion",
     [](OpenFailureTest& t, const std::string& p) {
         static_cast<BadFileTest&>(t).Make(p, kOwner, 1);
         RawFile raw(p, kOwner);
         // The file is stamped with user_version 7, a version the Param open must refuse.
         ASSERT_TRUE(raw.Exec("PRAGMA user_version = 7"));
     }},
};

// Each instance is named after BadFile::name, for example
// Files/BadFileTest.OpenFailsWithTheAccessErrorAndLeavesTheFileAsItWas/OtherOwner.
INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(OpenFailureTest, WriterThatDiedMidTransactionIsRolledBackAtTheNextOpen) {
    std::string path = folder / "Parametre.DAT";
    MakeFile(path, kOwner, 3);
    std::uintmax_t sizeBefore = fs::file_size(path);
    // The child writes in a transaction that never commits and leaves through _exit, which runs no
    // destructors, so RawFile neither closes nor rolls back.
    pid_t child = fork();
    if (child == 0) {
        // A tiny cache makes the engine write pages into the file before the commit that never comes.
        RawFile raw(path, kOwner);
        raw.Exec("PRAGMA cache_size = 2");
        raw.Exec("BEGIN");
        // 200 inserts of 3000 bytes each overrun the two-page cache many times over.
        for (int i = 0; i < 200; ++i) {
            raw.Exec("INSERT INTO records (PARAMETRE, DEGER) VALUES ('yarim" + std::to_string(i) + "', '" +
                     std::string(3000, 'y') + "')");
        }
        _exit(0);
    }
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    // The journal left on disk is what lets the next open undo the half-written pages.
    ASSERT_TRUE(fs::exists(path + "-journal")) << "the dead writer must leave its journal";
    ASSERT_GT(fs::file_size(path), sizeBefore) << "and pages it wrote into the file";

    ASSERT_EQ(Open(path), kLevelBenign) << file.ErrorText();
    EXPECT_TRUE(errors.messages.empty());
    // Only the three committed records remain, and the journal is gone, so the open rolled the
    // dead writer's work back.
    EXPECT_EQ(file.Records(), 3);
    EXPECT_FALSE(fs::exists(path + "-journal"));
}

TEST_F(OpenFailureTest, CreationFailureEndsTheProgramWithTheCreationError) {
    // The parent folder does not exist, so the create fails; the check below makes sure the open
    // does not create that folder either.
    std::string path = folder / "OrvakUpdate/OrvakPrg.dat";
    EXPECT_EQ(Open(path), kLevelFatal);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].title, "Tablo Oluşturma Hatası");
    EXPECT_EQ(errors.messages[0].text,
              "Hata: " + path + " tablosu oluşturulurken hata oluştu. (" + file.ErrorText() + ")" + kSuffix);
    EXPECT_EQ(errors.endings, std::vector<int>{1});
    EXPECT_FALSE(fs::exists(folder.path() / "OrvakUpdate"));
}

TEST_F(OpenFailureTest, MissingKeyIndexIsRebuiltAfterANotice) {
    std::string path = folder / "Parametre.DAT";
    MakeFile(path, kOwner, 3);
    // Dropping key_1 leaves the records but removes their key index.
    ASSERT_TRUE(RawFile(path, kOwner).Exec("DROP INDEX key_1"));

    ASSERT_EQ(Open(path), kLevelBenign);
    // Only a notice is shown: it records no ending, the open still answers benign, and the index
    // is built again.
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].title, "Sıralama Düzeni Geçersiz");
    EXPECT_EQ(errors.messages[0].text,
              path + " tablosunda sıralama düzeni geçersiz. Sıralama yeniden oluşturulacaktır.");
    EXPECT_TRUE(errors.endings.empty());
    EXPECT_EQ(file.Records(), 3);
    param.PARAMETRE = "P1";
    // A keyed fetch of P1 works only through the rebuilt PRM:TABLELINK key.
    EXPECT_EQ(file.TryFetch("PRM:TABLELINK"), 0);
    file.CloseFile();

    errors.messages.clear();
    ASSERT_EQ(Open(path), kLevelBenign);
    EXPECT_TRUE(errors.messages.empty()) << "the rebuilt keys must satisfy the next open";
}

TEST_F(OpenFailureTest, KeysBuiltUnderAnotherCollationAreRebuilt) {
    std::string path = folder / "Parametre.DAT";
    MakeFile(path, kOwner, 0);
    ASSERT_EQ(Open(path), kLevelBenign);
    for (const char* name : {"b", "a", "c"}) {
        file.ClearRecord();
        param.PARAMETRE = name;
        ASSERT_EQ(file.TryAdd(), 0);
    }
    file.CloseFile();

    // The collation now differs from the one the keys were built under, and the next open has to
    // notice this.
    platform::text::InstallCollation("cba"); // c now sorts first
    ASSERT_EQ(Open(path), kLevelBenign);
    EXPECT_EQ(errors.Titles(), std::vector<std::string>{"Sıralama Düzeni Geçersiz"});
    std::string order;
    file.SetOrder("PRM:TABLELINK");
    while (file.ReadNext() == 0) {
        order += param.PARAMETRE;
    }
    EXPECT_EQ(order, "cba") << "the walk follows the rebuilt index";
    file.CloseFile();

    errors.messages.clear();
    ASSERT_EQ(Open(path), kLevelBenign);
    EXPECT_TRUE(errors.messages.empty()) << "rebuilt once, not at every open";
    file.CloseFile();
    // The Turkish order is put back for the tests that follow in this process.
    platform::text::InstallTurkishLocale();
}

TEST_F(OpenFailureTest, FailedRebuildEndsTheProgramAndKeepsTheRecords) {
    std::string path = folder / "Parametre.DAT";
    MakeFile(path, kOwner, 2);
    {
        RawFile raw(path, kOwner);
        ASSERT_TRUE(raw.Exec("DROP INDEX key_1"));
        ASSERT_TRUE(raw.Exec("UPDATE records SET PARAMETRE = 'AYNI'")); // the unique key cannot be built
    }
    std::string before = tavlo::test::ReadText(path);

    // The open fails after two messages, first the notice and then the failed rebuild; the file's
    // bytes stay unchanged and both records remain.
    EXPECT_EQ(Open(path), kLevelFatal);
    ASSERT_EQ(errors.Titles(), (std::vector<std::string>{"Sıralama Düzeni Geçersiz", "Sıralama Oluşturulamadı"}));
    EXPECT_EQ(errors.messages[1].text,
              "Hata: " + path + " tablosunda kayıtlar sıralanırken hata oluştu. (" + file.ErrorText() + ")" + kSuffix);
    EXPECT_EQ(errors.endings, std::vector<int>{1});
    EXPECT_TRUE(tavlo::test::ReadText(path) == before);
    EXPECT_EQ(RawFile(path, kOwner).Number("SELECT count(*) FROM records"), 2);
}

TEST_F(OpenFailureTest, OlderVersionIsUpgradedInPlace) {
    struct Wider : Param {
        std::int32_t EK = 0;
    };
    using namespace platform::store;
    // Version 2 of the layout adds EK and registers the step for version 1 that adds the column
    // with default 0, so the file's old rows read back EK as 0.
    const RecordSchema wider = ParamFields<Wider>(5687)
                                   .Int32("EK", &Wider::EK)
                                   .Key("PRM:TABLELINK", {kParamKey[0], kParamKey[1], kParamKey[2]}, {.unique = true})
                                   .Version(2)
                                   .Upgrade(1, "ALTER TABLE records ADD COLUMN \"EK\" INTEGER NOT NULL DEFAULT 0")
                                   .Build();
    // Build reports a schema problem in problem; an empty text means the schema was accepted.
    ASSERT_EQ(wider.problem, "");
    std::string path = folder / "Parametre.DAT";
    MakeFile(path, kOwner, 2);
    FileManager upgraded;
    Wider record;
    Bind(upgraded, wider, record, StoreKind::EncryptedFile, path, manager);
    ASSERT_EQ(upgraded.OpenFile(), kLevelBenign);
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(upgraded.Records(), 2);
    upgraded.SetOrder("PRM:TABLELINK");
    ASSERT_EQ(upgraded.ReadNext(), 0);
    EXPECT_EQ(record.PARAMETRE, "P0");
    EXPECT_EQ(record.EK, 0);
    upgraded.CloseFile();
    // After the upgrade the file records version 2.
    EXPECT_EQ(RawFile(path, kOwner).Number("PRAGMA user_version"), 2);
}

TEST_F(OpenFailureTest, NameGlobalIsReadAtEveryOpen) {
    std::string name = folder / "Bir.DAT";
    Bind(file, ParamSchema(), param, StoreKind::EncryptedFile, "", manager);
    // The name is bound by pointer and read again at each OpenFile, so changing it between opens
    // creates a second file; the empty path given to Bind is not used.
    file.BindFileName(&name);
    ASSERT_EQ(file.OpenFile(), kLevelBenign);
    file.CloseFile();
    name = folder / "Iki.DAT";
    ASSERT_EQ(file.OpenFile(), kLevelBenign);
    file.CloseFile();
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Bir.DAT", "Iki.DAT"}));
}

TEST_F(OpenFailureTest, TwoLayoutsUnderOneRegisterNameDoNotMix) {
    // UniqueTableName keeps this memory table from clashing with those of other tests.
    std::string name = UniqueTableName("Karma");
    FileManager years;
    Year year;
    Bind(years, YearSchema(), year, StoreKind::MemoryTable, name, manager);
    ASSERT_EQ(years.OpenFile(), kLevelBenign);
    Bind(file, ParamSchema(), param, StoreKind::MemoryTable, name, manager);
    // A second layout under a name already registered with another layout is refused as fatal,
    // with the access error title.
    EXPECT_EQ(file.OpenFile(), kLevelFatal);
    EXPECT_EQ(errors.Titles(), std::vector<std::string>{"Tablo Erişim Hatası"});
    years.Shutdown();
}

using OpenFailureDeathTest = OpenFailureTest;

TEST_F(OpenFailureDeathTest, DefaultTerminatorEndsTheProcessAtOnceWithStatusOne) {
    std::string path = folder / "Parametre.DAT";
    tavlo::test::WriteText(path, "");
    // EXPECT_EXIT runs the block in a child process. With the default terminator, OpenFile itself
    // must end it with status 1 before "still running" is printed, since the block's own exit
    // would give status 0; the regex is matched against its stderr.
    EXPECT_EXIT(
        {
            platform::store::ErrorManager plain; // default presenter and terminator
            FileManager victim;
            Param record;
            Bind(victim, ParamSchema(), record, StoreKind::EncryptedFile, path, plain);
            victim.OpenFile();
            std::fprintf(stderr, "still running\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "Tablo Erişim Hatası: \\(.*\\) tablosu açılamadı.*Press OK to end");
}

} // namespace
} // namespace store_test
