#include "register_fixture.h"

#include "core/data/busy_cursor.h"
#include "core/data/file_managers.h"
#include "core/data/refresh_registers.h"
#include "core/data/registers.h"
#include "platform/os/directory.h"

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

struct TreeCase {
    const char* title;
    std::vector<std::string> folders; // below the program folder
    std::vector<std::string> files;
    std::vector<std::string> firms;   // in FIR:Key order
    std::vector<std::string> modules; // in PRG:Key order
    std::vector<std::string> years;   // in YIL:Key order
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const TreeCase& value, std::ostream* out) {
    *out << value.title;
}

const std::string k21 = "ABCDEFGHIJKLMNOPQRSTU"; // 21 characters
const std::string k20 = "ABCDEFGHIJKLMNOPQRST";
// Twenty two-byte characters: a cut by bytes would keep ten of them.
const std::string kTurkish20 = "ÇĞİÖŞÜçğıöşüÇĞİÖŞÜçğ";

const TreeCase kTrees[] = {
    {"EmptyProgramFolder", {}, {}, {}, {}, {}},
    {"OnlyFilesAndForeignFolders",
     {"Yedek/2023", "OrvakUpdate/Archive", "ACME/Fental/2023", "ACME/fental/2023", "ACME/PAYROLL/2023"},
     {"notes.txt", "ACME/FENTAL", "Parametre.DAT"},
     {},
     {},
     {}},
    {"ModuleWithoutYearIsDropped", {"ACME/FENTAL"}, {}, {}, {}, {}},
    {"OneYear", {"ACME/FENTAL/2023"}, {}, {"ACME"}, {"ACME/FENTAL"}, {"ACME/FENTAL/2023"}},
    {"EmptyModuleBesideFullOne",
     {"ACME/FENTAL/2023", "ACME/SUVANI"},
     {},
     {"ACME"},
     {"ACME/FENTAL"},
     {"ACME/FENTAL/2023"}},
    {"DotFoldersAtEveryLevel",
     {".git/FENTAL/2023", ".ACME/FENTAL/2023", "ACME/.FENTAL/2023", "ACME/FENTAL/.yedek", "ACME/FENTAL/2023"},
     {},
     {"ACME"},
     {"ACME/FENTAL"},
     {"ACME/FENTAL/2023"}},
    {"PlainFilesNeverCount",
     {"ACME/FENTAL/2023"},
     {"ACME/SUVANI", "ACME/FENTAL/2024", "BETA"},
     {"ACME"},
     {"ACME/FENTAL"},
     {"ACME/FENTAL/2023"}},
    {"AnyYearFolderName",
     {"ACME/LOPREN/2023", "ACME/LOPREN/eski yıl"},
     {},
     {"ACME"},
     {"ACME/LOPREN"},
     {"ACME/LOPREN/eski yıl", "ACME/LOPREN/2023"}},
    {"KeyOrders",
     {"ACME/FENTAL/2019", "ACME/FENTAL/2024", "ACME/FENTAL/2023", "ACME/GARVANE/2020", "ACME/LOPREN/2021",
      "ACME/SUVANI/2022", "BETA/SUVANI/2024"},
     {},
     {"ACME", "BETA"},
     {"ACME/SUVANI", "ACME/LOPREN", "ACME/GARVANE", "ACME/FENTAL", "BETA/SUVANI"},
     {"ACME/FENTAL/2024", "ACME/FENTAL/2023", "ACME/FENTAL/2019", "ACME/GARVANE/2020", "ACME/LOPREN/2021",
      "ACME/SUVANI/2022", "BETA/SUVANI/2024"}},
    // Deleting the record last read must not disturb the walk: neighbours of dropped firms and modules
    // are all looked at.
    {"DropsBetweenKeptEntries",
     {"A/Yedek/2023", "B/FENTAL/2023", "C/SUVANI", "C/FENTAL", "D/LOPREN/2020", "E", "F/GARVANE/2021", "G/SUVANI/2019",
      "G/LOPREN", "G/GARVANE", "G/FENTAL/2020", "H/LOPREN"},
     {},
     {"B", "D", "F", "G"},
     {"B/FENTAL", "D/LOPREN", "F/GARVANE", "G/SUVANI", "G/FENTAL"},
     {"B/FENTAL/2023", "D/LOPREN/2020", "F/GARVANE/2021", "G/FENTAL/2020", "G/SUVANI/2019"}},
    {"LongFirmNameAlone", {k21 + "/FENTAL/2023"}, {}, {}, {}, {}},
    {"LongFirmNameBesideItsCut",
     {k21 + "/FENTAL/2023", k20 + "/FENTAL/2022"},
     {},
     {k20},
     {k20 + "/FENTAL"},
     {k20 + "/FENTAL/2022"}},
    {"LongYearNamesShareTheirCut",
     {"ACME/FENTAL/" + k21, "ACME/FENTAL/" + k20 + "X"},
     {},
     {"ACME"},
     {"ACME/FENTAL"},
     {"ACME/FENTAL/" + k20}},
    {"TurkishNameCutByCharacters",
     {kTurkish20 + "X/FENTAL/2023", kTurkish20 + "/FENTAL/2022"},
     {},
     {kTurkish20},
     {kTurkish20 + "/FENTAL"},
     {kTurkish20 + "/FENTAL/2022"}},
    // The dotless and the dotted i have no case partner, so these two are different firms.
    {"TurkishLettersKeepTheirOwnCase",
     {"IŞIK/GARVANE/2023", "ışık/GARVANE/2022"},
     {},
     {"IŞIK", "ışık"},
     {"IŞIK/GARVANE", "ışık/GARVANE"},
     {"IŞIK/GARVANE/2023", "ışık/GARVANE/2022"}},
};

class TreeTest : public RegisterTest, public ::testing::WithParamInterface<TreeCase> {};

} // namespace

TEST_P(TreeTest, RegistersWhatTheTreeHolds) {
    const TreeCase& tree = GetParam();
    program.MakeFolders(tree.folders);
    for (const auto& file : tree.files)
        program.WriteFile(file, "x");

    RefreshRegisters();

    EXPECT_THAT(FirmRows(), ElementsAreArray(tree.firms));
    EXPECT_THAT(ModuleRows(), ElementsAreArray(tree.modules));
    EXPECT_THAT(YearRows(), ElementsAreArray(tree.years));
}

INSTANTIATE_TEST_SUITE_P(Trees, TreeTest, ::testing::ValuesIn(kTrees),
                         [](const auto& test) { return std::string(test.param.title); });

TEST_F(RegisterTest, YearKeyRunsFromNewestAcrossFirms) {
    program.MakeFolders({"ACME/FENTAL/2021", "BETA/SUVANI/2023", "BETA/FENTAL/2022"});
    RefreshRegisters();
    EXPECT_THAT(YearRows("YIL:KyYil"), ElementsAreArray({"BETA/SUVANI/2023", "BETA/FENTAL/2022", "ACME/FENTAL/2021"}));
    std::vector<std::string> modulesByKey;
    for (const auto& row : ModuleRows("PRG:KyAd"))
        modulesByKey.push_back(row.substr(row.find('/') + 1));
    EXPECT_THAT(modulesByKey, ElementsAreArray({"SUVANI", "FENTAL", "FENTAL"}));
}

namespace {

// Of two names in one folder, the one the folder listing gives later: the walk runs from the last listed
// entry to the first, so that is the one it meets first.
std::string ListedLater(const std::string& folder, const std::string& a, const std::string& b) {
    std::vector<platform::os::DirectoryEntry> listing;
    platform::os::ListDirectory(listing, platform::os::JoinPath(folder, "*.*"), platform::os::kAttrFolder);
    for (auto entry = listing.rbegin(); entry != listing.rend(); ++entry) {
        if (entry->NAME == a || entry->NAME == b)
            return entry->NAME;
    }
    return {};
}

} // namespace

// Names that a key treats as equal give one entry: the one the walk meets first, whose own folder then
// gives the years.
TEST_F(RegisterTest, NamesThatDifferOnlyInCaseGiveOneEntry) {
    program.MakeFolders({"Acme/FENTAL/2021", "ACME/FENTAL/2022", "ÇAY/LOPREN/2020", "çay/LOPREN/2019",
                         "BETA/SUVANI/Eski", "BETA/SUVANI/ESKI"});
    const std::string acme = ListedLater(program.path().string(), "Acme", "ACME");
    const std::string cay = ListedLater(program.path().string(), "ÇAY", "çay");
    const std::string eski = ListedLater(program / "BETA/SUVANI", "Eski", "ESKI");

    RefreshRegisters();

    EXPECT_THAT(FirmRows(), ElementsAreArray({acme, std::string("BETA"), cay}));
    EXPECT_THAT(YearRows(),
                ElementsAreArray({acme + "/FENTAL/" + (acme == "Acme" ? "2021" : "2022"), "BETA/SUVANI/" + eski,
                                  cay + "/LOPREN/" + (cay == "ÇAY" ? "2020" : "2019")}));
}

TEST_F(RegisterTest, TwiceInARowEqualsOnceAndNothingOfAnEarlierFillSurvives) {
    program.MakeFolders({"ACME/FENTAL/2023", "ACME/SUVANI/2022", "BETA/LOPREN/2021", "GAMA/GARVANE/2020"});
    RefreshRegisters();
    const auto firms = FirmRows(), modules = ModuleRows(), years = YearRows();
    RefreshRegisters();
    EXPECT_EQ(FirmRows(), firms);
    EXPECT_EQ(ModuleRows(), modules);
    EXPECT_EQ(YearRows(), years);
    ASSERT_EQ(firms.size(), 3u);

    std::filesystem::remove_all(program / "BETA");
    std::filesystem::remove_all(program / "ACME/SUVANI/2022");
    RefreshRegisters();
    EXPECT_THAT(FirmRows(), ElementsAreArray({"ACME", "GAMA"}));
    EXPECT_THAT(ModuleRows(), ElementsAreArray({"ACME/FENTAL", "GAMA/GARVANE"}));
    EXPECT_THAT(YearRows(), ElementsAreArray({"ACME/FENTAL/2023", "GAMA/GARVANE/2020"}));
}

namespace {

// Folder rights mean nothing to the superuser, so the check runs in a child process that gives them up.
void GiveUpSuperuserRights() {
    if (::geteuid() != 0)
        return;
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        std::_Exit(2);
}

std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows)
        text += row + ";";
    return text;
}

// Exits 0 when a locked firm dropped the firm and a locked module dropped the module, else shows what it got.
[[noreturn]] void RebuildAsNobodyAndExit() {
    GiveUpSuperuserRights();
    RefreshRegisters();
    const std::string firms = Joined(FirmRows()), modules = Joined(ModuleRows()), years = Joined(YearRows());
    std::fprintf(stderr, "firms %s modules %s years %s\n", firms.c_str(), modules.c_str(), years.c_str());
    std::_Exit(firms == "ACME;" && modules == "ACME/FENTAL;" && years == "ACME/FENTAL/2023;" ? 0 : 1);
}

} // namespace

// A folder that cannot be listed contributes nothing: a locked firm folder drops the firm, a locked
// module folder drops the module.
TEST_F(RegisterTest, FoldersThatCannotBeListedContributeNothing) {
    program.MakeFolders({"ACME/FENTAL/2023", "ACME/SUVANI/2022", "KILIT/FENTAL/2023"});
    ::chmod(program.path().c_str(), 0755);
    ::chmod((program / "KILIT").c_str(), 0);
    ::chmod((program / "ACME/SUVANI").c_str(), 0);

    EXPECT_EXIT(RebuildAsNobodyAndExit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(RegisterTest, MissingProgramFolderEmptiesEverything) {
    program.MakeFolders({"ACME/FENTAL/2023"});
    RefreshRegisters();
    ASSERT_EQ(FirmRows().size(), 1u);

    Glo.AppPath = program / "yok";
    RefreshRegisters();
    EXPECT_THAT(FirmRows(), IsEmpty());
    EXPECT_THAT(ModuleRows(), IsEmpty());
    EXPECT_THAT(YearRows(), IsEmpty());
}

TEST_F(RegisterTest, EmptyProgramFolderReadsTheCurrentFolder) {
    program.MakeFolders({"ACME/GARVANE/2023"});
    Glo.AppPath.clear();
    {
        tavlo::test::CurrentFolderChange inProgramFolder(program.path());
        RefreshRegisters();
    }
    EXPECT_THAT(YearRows(), ElementsAreArray({"ACME/GARVANE/2023"}));
}

namespace {
std::vector<bool> cursorCalls;
void RecordCursor(bool busy) {
    cursorCalls.push_back(busy);
}
} // namespace

TEST_F(RegisterTest, ShowsTheWaitCursorAndClosesWhatItOpened) {
    program.MakeFolders({"ACME/FENTAL/2023"});
    cursorCalls.clear();
    SetBusyCursorHook(RecordCursor);
    RefreshRegisters();
    SetBusyCursorHook(nullptr);

    EXPECT_EQ(cursorCalls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(RegistersOpen);
    EXPECT_EQ(Access_Firmalar->OpenCount(), 0);
    EXPECT_EQ(Access_Prg->OpenCount(), 0);
    EXPECT_EQ(Access_Yil->OpenCount(), 0);
}

// A list window that holds a register open keeps it open across a rebuild and sees the new rows.
TEST_F(RegisterTest, RegisterHeldOpenByAWindowStaysOpen) {
    program.MakeFolders({"ACME/FENTAL/2023"});
    Access_Yil->OpenFile();
    Access_Yil->EnsureOpen(2);
    RefreshRegisters();
    EXPECT_TRUE(Access_Yil->IsOpen());
    EXPECT_EQ(Access_Yil->OpenCount(), 1);
    EXPECT_EQ(Access_Yil->Records(), 1);
    Access_Yil->CloseFile();
}
