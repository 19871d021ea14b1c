/*
 * Tests for GetParameter and GetParameters over the parameter file in the ParameterTest fixture,
 * which seeds records and reads them back. A lookup picks, among the records of the name, one
 * whose dates cover today and whose computer and user filters admit the current names; the cases
 * below pin down which one wins. A name with no record answers empty and is added once, with a
 * help text for a few known names. Other tests cover cutting names to fifty characters, repeated
 * and batched lookups, open counts and per-thread record buffers.
 */
#include "parameter_fixture.h"

#include "core/data/get_parameter.h"

#include <filesystem>
#include <ostream>
#include <thread>

namespace {

// By the case titles, the fourth and fifth seed fields are day offsets from today for the first
// and last valid day, with {} leaving that bound open; records are seeded in the listed order.
struct LookupCase {
    const char* title;
    std::vector<ParameterSeed> records;
    std::string computer;
    std::string user;
    std::string expected;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const LookupCase& value, std::ostream* out) {
    *out << value.title;
}

// Filters are lists split on ";" and compared without case. A current name contained in a listed
// one also passes, so ACC is admitted by ACC1. A blank or space-only filter admits anyone, even
// with no names set. A non-blank filter refuses an empty current name. A record that names a
// different parameter, such as x or XY, is never taken for X.
const LookupCase kLookups[] = {
    {"ValidFromTomorrowIsSkipped", {{"X", "", "", 1, {}, "a", ""}}, "ACC2", "mehmet", ""},
    {"ValidUpToYesterdayIsSkipped", {{"X", "", "", {}, -1, "a", ""}}, "ACC2", "mehmet", ""},
    {"LastDayTodayApplies", {{"X", "", "", -5, 0, "a", ""}}, "ACC2", "mehmet", "a"},
    {"FirstDayTodayApplies", {{"X", "", "", 0, 3, "a", ""}}, "ACC2", "mehmet", "a"},
    {"ComputerAmongSeveralIgnoringCase", {{"X", "ACC1;ACC2", "", {}, {}, "a", ""}}, "acc2", "mehmet", "a"},
    {"ComputerNameInsideAListedOne", {{"X", "ACC1;ACC2", "", {}, {}, "a", ""}}, "ACC", "mehmet", "a"},
    {"OtherComputer", {{"X", "ACC1;ACC2", "", {}, {}, "a", ""}}, "PC9", "mehmet", ""},
    {"ComputerFilterWithoutComputerName", {{"X", "ACC1", "", {}, {}, "a", ""}}, "", "mehmet", ""},
    {"UserAmongSeveral", {{"X", "", "ayşe;MEHMET", {}, {}, "a", ""}}, "ACC2", "mehmet", "a"},
    {"UserFilterWithoutUserName", {{"X", "", "mehmet", {}, {}, "a", ""}}, "ACC2", "", ""},
    {"BlankFiltersAdmitEveryone", {{"X", "   ", " ", {}, {}, "a", ""}}, "ACC2", "mehmet", "a"},
    {"BlankFiltersAdmitEvenWithoutNames", {{"X", "  ", "  ", {}, {}, "a", ""}}, "", "", "a"},
    // Upper-casing i gives I, so the filter çiğdem admits the user ÇIĞDEM but not ÇİĞDEM.
    {"TurkishCasePairs", {{"X", "", "çiğdem", {}, {}, "a", ""}}, "ACC2", "ÇIĞDEM", "a"},
    {"DottedCapitalIHasNoPartner", {{"X", "", "çiğdem", {}, {}, "a", ""}}, "ACC2", "ÇİĞDEM", ""},
    {"UnfilteredRecordWinsOverFiltered",
     {{"X", "ACC2", "", {}, {}, "ozel", ""}, {"X", "", "", {}, {}, "genel", ""}},
     "ACC2",
     "mehmet",
     "genel"},
    {"FirstApplyingRecordWins",
     {{"X", "", "", {}, -1, "eski", ""},
      {"X", "ACC2", "ali", {}, {}, "ali", ""},
      {"X", "ACC2", "mehmet", {}, {}, "mehmet", ""},
      {"X", "ACC2;ACC3", "", {}, {}, "sonra", ""}},
     "ACC2",
     "mehmet",
     "mehmet"},
    {"TabsAndLineBreaksRemoved",
     {{"X", "", "", {}, {}, "bir\tiki\r\nüç\n\rdört\t", ""}},
     "ACC2",
     "mehmet",
     "birikiüçdört"},
    {"NamesCompareExactly",
     {{"x", "", "", {}, {}, "küçük", ""}, {"XY", "", "", {}, {}, "uzun", ""}, {"X", "", "", {}, {}, "tam", ""}},
     "ACC2",
     "mehmet",
     "tam"},
};

class LookupTest : public ParameterTest, public ::testing::WithParamInterface<LookupCase> {};

} // namespace

TEST_P(LookupTest, AnswersTheFirstRecordThatApplies) {
    const LookupCase& lookup = GetParam();
    // The records go in first; the computer and user names are globals that the lookup reads when
    // it runs.
    Seed(lookup.records);
    Glo.ComputerName = lookup.computer;
    Glo.UserName = lookup.user;

    EXPECT_EQ(GetParameter("X"), lookup.expected);
    // A name that has records never gains one, whether or not any of them applies.
    EXPECT_EQ(AllRecords().size(), lookup.records.size());
}

INSTANTIATE_TEST_SUITE_P(Lookups, LookupTest, ::testing::ValuesIn(kLookups),
                         [](const auto& test) { return std::string(test.param.title); });

namespace {

// The help texts that a first lookup stores for the known names; added records must match them
// exactly.
const char* const kSecurityHelp = "Parametrelere girişte şifre kontrolü yapılması için kullanılır. Değer alanı boş "
                                  "olmadığı taktirde şifre sistemi çalışır.";
const char* const kMenuHelp = "Kullanıcı özel menüsünde çalıştırılacak uygulama. Değer alanı; Menü "
                              "Adı|<Uygulama.EXE> şeklinde tanımlanmalıdır.";

struct NewNameCase {
    const char* name;
    const char* help;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const NewNameCase& value, std::ostream* out) {
    *out << value.name;
}

// Only ParametreGuvenligi and OzelMenu1 to OzelMenu9, in exactly this case, get a help text;
// OzelMenu0, OzelMenu10, lower-case spellings and other names get none.
const NewNameCase kNewNames[] = {
    {"ParametreGuvenligi", kSecurityHelp},
    {"OzelMenu1", kMenuHelp},
    {"OzelMenu9", kMenuHelp},
    {"OzelMenu0", ""},
    {"OzelMenu10", ""},
    {"ozelmenu1", ""},
    {"parametreguvenligi", ""},
    {"YedekAdedi", ""},
    {"DijitalSertifika", ""},
};

class NewNameTest : public ParameterTest, public ::testing::WithParamInterface<NewNameCase> {};

} // namespace

TEST_P(NewNameTest, FirstLookupAddsTheNameOnce) {
    const NewNameCase& newName = GetParam();
    EXPECT_EQ(GetParameter(newName.name), "");
    // The second lookup must find the record the first one added, so just one record exists
    // afterwards.
    EXPECT_EQ(GetParameter(newName.name), "");

    const auto records = AllRecords();
    ASSERT_EQ(records.size(), 1u);
    const Parametreler& added = records.front();
    EXPECT_EQ(added.PARAMETRE, newName.name);
    EXPECT_EQ(added.ACIKLAMA, newName.help);
    EXPECT_EQ(added.BASLANGIC, 0);
    EXPECT_EQ(added.BITIS, 0);
    EXPECT_EQ(added.COMPUTERNAME, "");
    EXPECT_EQ(added.USERNAME, "");
    EXPECT_EQ(added.DEGER, "");
}

INSTANTIATE_TEST_SUITE_P(NewNames, NewNameTest, ::testing::ValuesIn(kNewNames),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ParameterTest, MissingFileIsCreatedInTheProgramFolder) {
    // The fixture starts without a file; the first lookup creates it at FilePath and adds the
    // name.
    ASSERT_FALSE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(GetParameter("BirKezCalistir"), "");
    EXPECT_TRUE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(RecordsNamed("BirKezCalistir").size(), 1u);
}

TEST_F(ParameterTest, NameIsCutToFiftyCharacters) {
    // Ş takes two bytes in UTF-8, so ten of them plus forty x make 20 + 40 = 60 bytes; because the
    // cut counts characters, known plus FAZLA cuts back to known and finds deger.
    const std::string known = "ŞŞŞŞŞŞŞŞŞŞ" + std::string(40, 'x'); // 50 characters, 60 bytes
    const std::string unknown = std::string(50, 'y');
    Seed({{known, "", "", {}, {}, "deger", ""}});

    EXPECT_EQ(GetParameter(known + "FAZLA"), "deger");
    // Both longer names cut to the same fifty y: the first lookup adds that name, the second finds
    // it, so there are two records in all.
    EXPECT_EQ(GetParameter(unknown + "ÇOK"), "");
    EXPECT_EQ(GetParameter(unknown + "BAŞKA"), "");

    const auto records = AllRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].PARAMETRE, known);
    EXPECT_EQ(records[1].PARAMETRE, unknown);
}

TEST_F(ParameterTest, AnswerDoesNotDependOnEarlierLookups) {
    // B's last day was yesterday, so it answers empty each time; the revisits of A and B around
    // the new name show that earlier lookups change nothing, and only Yeni is added, giving 4.
    Seed({{"A", "", "", {}, {}, "bir", ""}, {"B", "", "", {}, -1, "iki", ""}, {"C", "", "", {}, {}, "üç", ""}});
    const std::vector<std::pair<const char*, const char*>> sequence = {
        {"A", "bir"}, {"B", ""}, {"A", "bir"}, {"Yeni", ""}, {"C", "üç"}, {"B", ""}, {"A", "bir"}};
    for (const auto& [name, value] : sequence)
        EXPECT_EQ(GetParameter(name), value) << name;
    EXPECT_EQ(AllRecords().size(), 4u);
}

// Several names through one open answer what one lookup per name answers, in the names' order; a new name
// asked twice is added once, and a name cut to fifty characters meets its record.
TEST_F(ParameterTest, SeveralNamesAnswerAsSingleLookupsDo) {
    Seed({{"A", "", "", {}, {}, "bir", ""},
          {"B", "", "", {}, -1, "iki", ""},
          {"C", "", "", {}, {}, "ü\tç", ""},
          {std::string(50, 'K'), "", "", {}, {}, "uzun", ""}});
    const std::vector<std::string> names = {"C", "Yeni", "A", "B", "Yeni", std::string(50, 'K') + "FAZLA", "A"};

    // C answers üç because the tab is removed; the second Yeni finds the record the first added;
    // the fifty K plus FAZLA cuts to the seeded name; the file is closed afterwards, making 4
    // seeded plus Yeni = 5 records.
    EXPECT_EQ(GetParameters(names), (std::vector<std::string>{"üç", "", "bir", "", "", "uzun", "bir"}));
    EXPECT_EQ(RecordsNamed("Yeni").size(), 1u);
    EXPECT_EQ(AllRecords().size(), 5u);
    EXPECT_FALSE(Access_Parametreler->IsOpen());
    EXPECT_TRUE(GetParameters({}).empty());
}

// The lookup counts its own open, so a parameter list that holds the file keeps it open afterwards.
TEST_F(ParameterTest, FileHeldOpenByAWindowStaysOpen) {
    Seed({{"A", "", "", {}, {}, "bir", ""}});
    auto* file = Access_Parametreler;
    ASSERT_EQ(file->OpenFile(), platform::store::kNoError);
    file->EnsureOpen(2);
    EXPECT_EQ(GetParameter("A"), "bir");
    EXPECT_EQ(GetParameter("Yeni"), "");
    EXPECT_TRUE(file->IsOpen());
    // The count stays at the test's 1, because each lookup gave back the open it took.
    EXPECT_EQ(file->OpenCount(), 1);
    file->CloseFile();
    EXPECT_FALSE(file->IsOpen());
}

TEST_F(ParameterTest, WithoutManagersOnThisThreadNothingHappens) {
    // With no managers the lookup answers empty and must not create the file; the managers are
    // rebuilt before the file check.
    KillFileManagers();
    EXPECT_EQ(GetParameter("A"), "");
    BuildFileManagers();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

// A further thread looks up through its own managers and record buffer; the file it writes is the same.
TEST_F(ParameterTest, FurtherThreadUsesItsOwnRecordBuffer) {
    Seed({{"A", "", "", {}, {}, "bir", ""}});
    // A marker in the main thread's record buffer, which must survive the worker's lookups.
    ParametrelerRecord().PARAMETRE = "ana iş parçacığı";
    std::string seen;
    std::thread worker([&] {
        // The worker needs this hook to get managers; without them, lookups answer empty, as the
        // test above shows.
        ThreadStartHook();
        seen = GetParameter("A") + "|" + GetParameter("Yeni");
    });
    worker.join();

    EXPECT_EQ(seen, "bir|");
    // The marker is unchanged, so the worker used its own buffer, yet its add of Yeni lands in the
    // same file.
    EXPECT_EQ(ParametrelerRecord().PARAMETRE, "ana iş parçacığı");
    EXPECT_EQ(RecordsNamed("Yeni").size(), 1u);
}
