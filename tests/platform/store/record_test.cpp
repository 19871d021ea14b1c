// Record operations: texts cut by characters, fetch by key, changes that meet another station's change or a
// duplicate key, the messages of Insert, and inconsistent declarations.

#include "platform/store/cursor.h"
#include "platform/store/store_error.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

namespace store_test {
namespace {

using namespace platform::store;

// Each test gets one Param buffer bound to an encrypted file in its own temporary folder, already
// open. All bound instances share `manager`, so `errors` records the messages of both `file` and
// `other`.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::text::InstallTurkishLocale();
        Bind(file, ParamSchema(), param, StoreKind::EncryptedFile, folder / "Parametre.DAT", manager);
        ASSERT_EQ(file.OpenFile(), kLevelBenign);
    }
    // The buffer is cleared first so that fields left by an earlier add or fetch do not slip into
    // the new record. The TryAdd code is returned so that tests can expect a duplicate as well as
    // success.
    int Add(const std::string& name, const std::string& value = {}) {
        file.ClearRecord();
        param.PARAMETRE = name;
        param.DEGER = value;
        return file.TryAdd();
    }
    // A second instance of the same file, as another station would have it.
    void OpenOther() {
        // Binding to `file.FileName()` makes both instances reach the same file on disk, so
        // whatever one writes the other reads.
        Bind(other, ParamSchema(), otherParam, StoreKind::EncryptedFile, file.FileName(), manager);
        ASSERT_EQ(other.OpenFile(), kLevelBenign);
    }
    // Only the key text is set after the clear, and the fetch goes by PRM:TABLELINK, which
    // compares case-sensitively.
    int FetchOther(const std::string& name) {
        other.ClearRecord();
        otherParam.PARAMETRE = name;
        return other.TryFetch("PRM:TABLELINK");
    }

    tavlo::test::TempFolder folder{"tavlo-store"};
    ErrorManager manager;
    tavlo::test::RecordingErrors errors{manager};
    FileManager file, other;
    Param param, otherParam;
};

// Limits count characters. Sixty "ş" take 120 bytes, and PARAMETRE keeps 50 of them, which is 100
// bytes. Fifty-one 'a' keep 50, DEGER drops the "yz" past its 5000 characters, and ACIKLAMA keeps
// its trailing blanks.
TEST_F(RecordTest, TextsAreCutToTheirFieldsCharactersNotBytes) {
    struct Case {
        std::string Param::*field;
        std::string written;
        std::string stored;
    };
    const std::string s60 = [] {
        std::string s;
        for (int i = 0; i < 60; ++i) {
            s += "ş";
        }
        return s;
    }();
    const Case cases[] = {
        {&Param::PARAMETRE, s60, s60.substr(0, 50 * 2)}, // 50 characters of two bytes each
        {&Param::PARAMETRE, std::string(51, 'a'), std::string(50, 'a')},
        {&Param::DEGER, std::string(5000, 'x') + "yz", std::string(5000, 'x')},
        {&Param::ACIKLAMA, "iki boşluk  ", "iki boşluk  "}, // a zero-terminated text keeps its blanks
    };
    int n = 0;
    for (const auto& c : cases) {
        file.ClearRecord();
        // Each case gets its own USERNAME, which the fetch below sets again together with
        // PARAMETRE to find that case's row among the earlier ones.
        param.USERNAME = std::to_string(++n);
        param.*c.field = c.written;
        ASSERT_EQ(file.TryAdd(), kNoError);
        // TryAdd writes the cut value back into the buffer, so the caller sees what the file holds
        // without fetching.
        EXPECT_EQ(param.*c.field, c.stored) << "the buffer holds what was stored";
        file.ClearRecord();
        // The fetch needs the cut text as its key. The other cases never set PARAMETRE after
        // ClearRecord, so their rows match the empty text.
        param.PARAMETRE = c.field == &Param::PARAMETRE ? c.stored : "";
        param.USERNAME = std::to_string(n);
        ASSERT_EQ(file.TryFetch("PRM:TABLELINK"), kNoError);
        EXPECT_EQ(param.*c.field, c.stored);
    }
}

// FIRMAAD keeps 20 characters. Ç, ı and ö count once each, giving "ÇokUzunBirFirmaAdıOl", and
// trailing blanks are dropped, so "FENTAL   " reads back as "FENTAL".
TEST_F(RecordTest, FixedTextLosesTrailingBlanksAndIsCutAtTwentyCharacters) {
    FileManager years;
    Year year;
    // A memory table with a unique name keeps this row apart from every other test's rows.
    Bind(years, YearSchema(), year, StoreKind::MemoryTable, UniqueTableName("Kesim"), manager);
    ASSERT_EQ(years.OpenFile(), kLevelBenign);
    year = {"ÇokUzunBirFirmaAdıOlanKlasör", 7, "FENTAL   ", "2024"};
    ASSERT_EQ(years.TryAdd(), kNoError);
    years.ClearRecord();
    // After the clear, SetOrder followed by ReadNext reads the first row in key order, which is
    // the only row here.
    years.SetOrder("YIL:Key");
    ASSERT_EQ(years.ReadNext(), kNoError);
    EXPECT_EQ(year.FIRMAAD, "ÇokUzunBirFirmaAdıOl");
    EXPECT_EQ(year.PRGAD, "FENTAL");
    EXPECT_EQ(year.SIRANO, 7);
    years.Shutdown();
}

// Date values come back as stored. The key is case-sensitive, so "yedek" is not found. An
// undeclared key name returns kBadDeclaration, and none of these failures posts a message.
TEST_F(RecordTest, DatesAndFetchByKey) {
    file.ClearRecord();
    param.PARAMETRE = "Yedek";
    param.BASLANGIC = 81234;
    param.BITIS = 81300;
    param.DEGER = "3";
    ASSERT_EQ(file.TryAdd(), kNoError);
    file.ClearRecord();
    param.PARAMETRE = "Yedek";
    ASSERT_EQ(file.TryFetch("PRM:TABLELINK"), kNoError);
    EXPECT_EQ(param.BASLANGIC, 81234);
    EXPECT_EQ(param.BITIS, 81300);
    EXPECT_EQ(param.DEGER, "3");
    param.PARAMETRE = "yedek"; // a case-sensitive key
    EXPECT_EQ(file.TryFetch("PRM:TABLELINK"), kNotFound);
    EXPECT_EQ(file.TryFetch("YOK:KEY"), kBadDeclaration);
    EXPECT_TRUE(errors.messages.empty());
}

// Both instances read the same record and the other writes first. The stale put is refused, and
// the buffer is refreshed with the stored record instead of being written.
TEST_F(RecordTest, ChangeOfARecordAnotherStationChangedIsRefusedAndShowsTheStoredRecord) {
    ASSERT_EQ(Add("Sifre", "eski"), kNoError);
    OpenOther();
    ASSERT_EQ(FetchOther("Sifre"), kNoError);

    param.DEGER = "benim";
    otherParam.DEGER = "onun";
    ASSERT_EQ(other.TryPut(), kNoError);
    EXPECT_EQ(file.TryPut(), kRecordChanged);
    EXPECT_EQ(param.DEGER, "onun") << "the buffer shows the record as stored now";
    ASSERT_EQ(FetchOther("Sifre"), kNoError);
    EXPECT_EQ(otherParam.DEGER, "onun") << "nothing was written";

    // The refused put left the current stored record in the buffer, so this put starts from what
    // is stored and passes.
    param.DEGER = "benim"; // written again over the record now seen
    EXPECT_EQ(file.TryPut(), kNoError);
    ASSERT_EQ(FetchOther("Sifre"), kNoError);
    EXPECT_EQ(otherParam.DEGER, "benim");

    ASSERT_EQ(other.DeleteRecord(), kNoError);
    // Once the other instance has deleted the row, the put is refused again and does not bring it
    // back: the count stays 0.
    EXPECT_EQ(file.TryPut(), kRecordChanged);
    EXPECT_EQ(file.Records(), 0);
}

TEST_F(RecordTest, ChangeThatRepeatsAUniqueKeyWritesNothing) {
    ASSERT_EQ(Add("Bir", "1"), kNoError);
    ASSERT_EQ(Add("Iki", "2"), kNoError);
    // The buffer still holds the record just added as "Iki", so this renames it to the name "Bir"
    // already holds.
    param.PARAMETRE = "Bir";
    EXPECT_EQ(file.TryPut(), kDuplicateKey);
    EXPECT_EQ(file.ErrorKey(), "PRM:TABLELINK");
    OpenOther();
    EXPECT_EQ(FetchOther("Iki"), kNoError) << "the record keeps its old name";
    EXPECT_EQ(otherParam.DEGER, "2");
}

// A freshly opened file has no current record. A successful delete leaves none either, so a second
// delete fails and ErrorText describes that failure.
TEST_F(RecordTest, ChangeOrDeleteNeedARecordReadFirst) {
    EXPECT_EQ(file.TryPut(), kNoCurrentRecord);
    EXPECT_EQ(file.DeleteRecord(), kNoCurrentRecord);
    ASSERT_EQ(Add("Bir"), kNoError);
    ASSERT_EQ(file.DeleteRecord(), kNoError);
    EXPECT_EQ(file.DeleteRecord(), kNoCurrentRecord);
    EXPECT_FALSE(file.ErrorText().empty());
}

// The cursor stands after "a" while the file is closed. Another instance deletes "b", and after
// the reopen Next must read "c" from the file, not "b" from rows read ahead before the close.
TEST_F(RecordTest, AWalkKeptAcrossACloseSeesWhatOthersChangedMeanwhile) {
    for (const char* name : {"a", "b", "c", "d"}) {
        ASSERT_EQ(Add(name), kNoError);
    }
    Cursor cursor(file);
    ASSERT_EQ(cursor.SetOrder("PRM:TABLELINK"), kNoError);
    cursor.Start();
    ASSERT_EQ(cursor.Next(), kNoError);
    ASSERT_EQ(param.PARAMETRE, "a");
    file.CloseFile();
    OpenOther();
    ASSERT_EQ(FetchOther("b"), kNoError);
    ASSERT_EQ(other.DeleteRecord(), kNoError);
    ASSERT_EQ(file.OpenFile(), kLevelBenign);
    ASSERT_EQ(cursor.Next(), kNoError);
    EXPECT_EQ(param.PARAMETRE, "c") << "rows read ahead before the close must not be served after it";
}

// The second Insert repeats the first one's key. Unlike TryAdd, Insert posts one message naming
// the key, without ending the program.
TEST_F(RecordTest, InsertReportsADuplicateWithTheKeyName) {
    ASSERT_EQ(file.Insert(), kNoError);
    EXPECT_EQ(file.Insert(), kDuplicateKey);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].title, "Tekrarlanan Kayıt Hatası");
    EXPECT_EQ(errors.messages[0].text, "Bu kayıt sıralamada tekrar eden kayıt oluşturuyor: PRM:TABLELINK");
    EXPECT_TRUE(errors.endings.empty());
    EXPECT_EQ(file.Records(), 1);
}

// Fields of the message are joined with '|', and the file name and error text are taken from the
// failed instance.
TEST_F(RecordTest, InsertReportsOtherFailuresWithFileAndErrorText) {
    file.CloseFile();
    EXPECT_EQ(file.Insert(), kNotOpen);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].title, "Kayıt Hatası");
    EXPECT_EQ(errors.messages[0].text, "Kayıt ekleme işlemi sırasında hata oluştu.|Tablo: " + file.FileName() +
                                           "|Hata: " + file.ErrorText() + ".");
}

// SchemaBuilder is given a total of 9, which is 5 bytes of A plus 4 of the 32-bit N. The "byte
// total" case declares 10 and fails.
struct Small {
    std::string A;
    std::int32_t N = 0;
};

// Each case holds one fault: a wrong total, a key on the undeclared field B, a name with ';' and
// '--', a repeated name, the name "_id", and a key with no components. Build records the fault in
// `problem`, and OpenFile refuses with kLevelFatal and a single message.
TEST(SchemaTest, InconsistentDeclarationsAreCaughtAndNeverOpen) {
    struct Case {
        const char* what;
        RecordSchema schema;
    };
    const Case cases[] = {
        {"byte total", SchemaBuilder<Small>(10).FixedText("A", &Small::A, 5).Int32("N", &Small::N).Build()},
        {"key field",
         SchemaBuilder<Small>(9).FixedText("A", &Small::A, 5).Int32("N", &Small::N).Key("K", {Asc("B")}).Build()},
        {"field name", SchemaBuilder<Small>(9).FixedText("A;--", &Small::A, 5).Int32("N", &Small::N).Build()},
        {"twice", SchemaBuilder<Small>(9).FixedText("A", &Small::A, 5).Int32("A", &Small::N).Build()},
        {"row column", SchemaBuilder<Small>(9).FixedText("_id", &Small::A, 5).Int32("N", &Small::N).Build()},
        {"empty key", SchemaBuilder<Small>(9).FixedText("A", &Small::A, 5).Int32("N", &Small::N).Key("K", {}).Build()},
    };
    platform::text::InstallTurkishLocale();
    for (const auto& c : cases) {
        EXPECT_FALSE(c.schema.problem.empty()) << c.what;
        ErrorManager manager;
        tavlo::test::RecordingErrors errors(manager);
        FileManager file;
        Small record;
        Bind(file, c.schema, record, StoreKind::MemoryTable, UniqueTableName("Bozuk"), manager);
        EXPECT_EQ(file.OpenFile(), kLevelFatal) << c.what;
        EXPECT_EQ(errors.Titles(), std::vector<std::string>{"Tablo Erişim Hatası"}) << c.what;
    }
    // The same declaration without a fault builds with an empty problem, so each case above fails
    // for its own fault only.
    EXPECT_EQ(SchemaBuilder<Small>(9).FixedText("A", &Small::A, 5).Int32("N", &Small::N).Build().problem, "");
}

} // namespace
} // namespace store_test
