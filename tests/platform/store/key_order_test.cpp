// Key orders of the store: descending components, the Turkish case-insensitive order, case-sensitive
// collation order, unique and duplicate keys, optional keys.

#include "platform/store/store_error.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

namespace store_test {
namespace {

using platform::store::kDuplicateKey;
using platform::store::kNoError;
using Strings = std::vector<std::string>;

using KeyOrderTest = YearTableTest;

TEST_F(KeyOrderTest, MainKeyRunsFirmsUpModulesUpYearsDown) {
    // The years are added out of order, so the walk's order comes from the key and not from the
    // order of the adds.
    for (const char* name : {"2023", "2025", "2024"}) {
        ASSERT_EQ(Add("Beta", "FENTAL", name), kNoError);
    }
    ASSERT_EQ(Add("Alfa", "SUVANI", "2020"), kNoError);
    ASSERT_EQ(Add("Alfa", "LOPREN", "2021"), kNoError);
    ASSERT_EQ(Add("Beta", "GARVANE", "2019"), kNoError);

    // Firms run up, then modules run up (LOPREN before SUVANI, FENTAL before GARVANE), and within
    // Beta/FENTAL the years run down: 2025, 2024, 2023.
    Strings forward{"Alfa/LOPREN/2021", "Alfa/SUVANI/2020", "Beta/FENTAL/2025",
                    "Beta/FENTAL/2024", "Beta/FENTAL/2023", "Beta/GARVANE/2019"};
    file.SetOrder("YIL:Key");
    EXPECT_EQ(Walk(), forward);
    // The order is set again before the backward walk, so that walk starts from a freshly set
    // order and not from where the forward walk stopped.
    file.SetOrder("YIL:Key");
    EXPECT_EQ(Walk(false), Strings(forward.rbegin(), forward.rend()));
}

TEST_F(KeyOrderTest, CaseInsensitiveKeyFollowsTurkishCollation) {
    // In byte order "Ç" (0xC3 0x87) sorts after every ASCII letter; in the installed order it follows "C".
    for (const char* firm : {"dere", "Çam", "cay", "Bal", "çay", "Zeytin"}) {
        ASSERT_EQ(Add(firm, "FENTAL", "2024"), kNoError) << firm;
    }
    file.SetOrder("YIL:Key");
    // Case is ignored, so "cay" comes before "Çam" because c precedes ç; "Çam" and "çay" then
    // compare on "am" against "ay"; uppercase "Zeytin" still comes last.
    EXPECT_EQ(Walk(), (Strings{"Bal/FENTAL/2024", "cay/FENTAL/2024", "Çam/FENTAL/2024", "çay/FENTAL/2024",
                               "dere/FENTAL/2024", "Zeytin/FENTAL/2024"}));
}

TEST_F(KeyOrderTest, UniqueCaseInsensitiveKeyRefusesCaseVariants) {
    struct Case {
        const char* first;
        const char* second;
        int answer;
    };
    // ı and İ have no case partner under the Turkish pairs, so they stay apart from I and i.
    const Case cases[] = {
        {"firma", "FIRMA", kDuplicateKey}, {"Şeker", "şEKER", kDuplicateKey}, {"Ödül", "ödül", kDuplicateKey},
        {"Işık", "ışık", kNoError},        {"İnci", "inci", kNoError},        {"Ay", "Ay   ", kDuplicateKey},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Add(c.first, "FENTAL", "2024"), kNoError) << c.first;
        std::int64_t before = file.Records();
        EXPECT_EQ(Add(c.second, "FENTAL", "2024"), c.answer) << c.first << " / " << c.second;
        // The count grows by one only when the second add answers kNoError, so a refused duplicate
        // leaves the file exactly as it was.
        EXPECT_EQ(file.Records(), before + (c.answer == kNoError ? 1 : 0)) << c.second;
    }
    EXPECT_TRUE(errors.messages.empty()) << "TryAdd must not show a message";
}

TEST_F(KeyOrderTest, DuplicateKeyKeepsEveryRecordInAddOrder) {
    ASSERT_EQ(Add("A", "FENTAL", "2023"), kNoError);
    ASSERT_EQ(Add("B", "FENTAL", "2024"), kNoError);
    ASSERT_EQ(Add("C", "SUVANI", "2023"), kNoError);
    ASSERT_EQ(Add("D", "LOPREN", "2023"), kNoError);
    file.SetOrder("YIL:KyYil");
    // KyYil puts 2024 before 2023, and the three 2023 records keep the order in which they were
    // added; the backward walk below is the exact reverse, ties included.
    EXPECT_EQ(Walk(), (Strings{"B/FENTAL/2024", "A/FENTAL/2023", "C/SUVANI/2023", "D/LOPREN/2023"}));
    file.SetOrder("YIL:KyYil");
    EXPECT_EQ(Walk(false), (Strings{"D/LOPREN/2023", "C/SUVANI/2023", "A/FENTAL/2023", "B/FENTAL/2024"}));
}

TEST_F(KeyOrderTest, OptionalKeyLeavesOutBlankRecords) {
    ASSERT_EQ(Add("", "", ""), kNoError);
    // The all-space firm is treated like the empty one: it also shows up in no key walk below.
    ASSERT_EQ(Add("   ", "", ""), kNoError) << "blank records are outside the unique key, so they never clash";
    ASSERT_EQ(Add("Firma", "FENTAL", ""), kNoError);
    ASSERT_EQ(Add("", "", "2024"), kNoError);
    EXPECT_EQ(file.Records(), 4);
    file.SetOrder("YIL:Key");
    // The all-blank records are missing from this walk; the empty firm of "//2024" sorts before
    // "Firma".
    EXPECT_EQ(Walk(), (Strings{"//2024", "Firma/FENTAL/"}));
    file.SetOrder("YIL:KyYil");
    // Under KyYil only the record with a year is present, so "Firma/FENTAL/" with its empty year
    // is left out of this key.
    EXPECT_EQ(Walk(), (Strings{"//2024"}));
    file.SetOrder(); // record order holds every record
    EXPECT_EQ(Walk().size(), 4u);
}

// A parameter-like file on disk: case-sensitive key over three zero-terminated texts.
class CaseSensitiveKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::text::InstallTurkishLocale();
        // Each test gets a fresh encrypted Parametre.DAT in its own temporary folder, opened
        // before the test body runs.
        Bind(file, ParamSchema(), param, platform::store::StoreKind::EncryptedFile, folder / "Parametre.DAT", manager);
        ASSERT_EQ(file.OpenFile(), 0);
    }
    int Add(const std::string& name, const std::string& computer = {}, const std::string& user = {}) {
        // The record is cleared first, so fields left over from the previous add do not carry into
        // this one.
        file.ClearRecord();
        param.PARAMETRE = name;
        param.COMPUTERNAME = computer;
        param.USERNAME = user;
        return file.TryAdd();
    }

    tavlo::test::TempFolder folder{"tavlo-store"};
    platform::store::ErrorManager manager;
    tavlo::test::RecordingErrors errors{manager};
    platform::store::FileManager file;
    Param param;
};

TEST_F(CaseSensitiveKeyTest, OrderIsCollationOrderAndCaseVariantsAreDistinct) {
    for (const char* name : {"b", "B", "a", "A", "Ça", "ça", "Cz"}) {
        ASSERT_EQ(Add(name), kNoError) << name;
    }
    // ErrorKey names the key whose uniqueness refused the add.
    EXPECT_EQ(Add("a"), kDuplicateKey);
    EXPECT_EQ(file.ErrorKey(), "PRM:TABLELINK");
    Strings names;
    file.SetOrder("PRM:TABLELINK");
    while (file.ReadNext() == kNoError) {
        names.push_back(param.PARAMETRE);
    }
    // Byte order would give A B Cz a b Ça ça.
    EXPECT_EQ(names, (Strings{"A", "a", "B", "b", "Cz", "Ça", "ça"}));
}

TEST_F(CaseSensitiveKeyTest, EmptyFilterSortsBeforeEveryOther) {
    ASSERT_EQ(Add("Yedek", "PC1", ""), kNoError);
    ASSERT_EQ(Add("Yedek", "", "ali"), kNoError);
    ASSERT_EQ(Add("Yedek", "", ""), kNoError);
    // This add repeats the second add in all three texts and is refused, while adds that differ
    // only in computer or user name are accepted, so all three texts take part in the key.
    ASSERT_EQ(Add("Yedek", "", "ali"), kDuplicateKey);
    Strings rows;
    file.SetOrder("PRM:TABLELINK");
    while (file.ReadNext() == kNoError) {
        rows.push_back(param.COMPUTERNAME + "|" + param.USERNAME);
    }
    // Empty texts sort first: computer "" comes before "PC1", and within computer "" the user ""
    // comes before "ali".
    EXPECT_EQ(rows, (Strings{"|", "|ali", "PC1|"}));
}

} // namespace
} // namespace store_test
