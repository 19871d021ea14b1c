/*
 * Tests for this thread's file managers and their relation managers. They check the record widths
 * and key labels of the five files, that keys are registered on the first EnsureOpen, and the open
 * counts that relations add and give back. They also check case folding in keys, that each thread
 * builds its own managers, and which folder the update register needs. KeyTest then runs a table
 * of two-add cases through every file. The tests use the fixture members program (the program
 * folder) and errors (recorded messages and program endings).
 */
#include "register_fixture.h"

#include "core/data/file_managers.h"
#include "core/data/get_parameter.h"
#include "core/data/refresh_registers.h"
#include "core/data/registers.h"

#include <filesystem>
#include <ostream>
#include <thread>

using platform::store::FileManager;

namespace {

// One file's expected declaration: a name for failure output, the schema to check, its record
// width in bytes and its key labels in declaration order.
struct LayoutCase {
    const char* file;
    const platform::store::RecordSchema& schema;
    std::size_t bytes;
    std::vector<std::string> keys;
};

} // namespace

// The store checks each declaration against its record size; a field of the wrong width fails here.
TEST(FileDeclarations, LayoutsMatchTheirRecordSizes) {
    // Labels are compared as whole vectors, so the key order must match the order of the
    // declaration as well as the names.
    const LayoutCase layouts[] = {
        {"Update", UpdateSchema(), 273, {"Upd:KyUpdates"}},
        {"Parametreler", ParametrelerSchema(), 5683, {"PRM:TABLELINK"}},
        {"Yil", YilSchema(), 62, {"YIL:Key", "YIL:KyYil"}},
        {"Firmalar", FirmalarSchema(), 86, {"FIR:Key"}},
        {"Prg", PrgSchema(), 106, {"PRG:Key", "PRG:KyAd"}},
    };
    for (const auto& layout : layouts) {
        EXPECT_EQ(layout.schema.problem, "") << layout.file;
        EXPECT_EQ(layout.schema.recordBytes, layout.bytes) << layout.file;
        std::vector<std::string> labels;
        for (const auto& key : layout.schema.keys)
            labels.push_back(key.label);
        EXPECT_EQ(labels, layout.keys) << layout.file;
    }
}

TEST_F(RegisterTest, KeysAreRegisteredOnceAtTheFirstEnsureOpen) {
    // Fresh managers guarantee that no earlier test has registered the keys yet; the count of 2
    // matches the two Yil labels above, and the second EnsureOpen must not register them again.
    RebuildManagers();
    EXPECT_EQ(Access_Yil->KeyCount(), 0u);
    Access_Yil->EnsureOpen(2);
    EXPECT_EQ(Access_Yil->KeyCount(), 2u);
    Access_Yil->EnsureOpen(2);
    EXPECT_EQ(Access_Yil->KeyCount(), 2u);
    Access_Yil->CloseFile();
}

// Opening any register through its relation manager opens all three; closing gives back every count.
TEST_F(RegisterTest, RelatedRegistersOpenAndCloseTogether) {
    Access_Prg->OpenFile();
    // OpenFiles and CloseFiles answer 0 on success here.
    EXPECT_EQ(Relate_Yil->OpenFiles(0), 0);
    EXPECT_EQ(Access_Yil->OpenCount(), 1);
    // Prg counts 2 because the test's own OpenFile and the relation open both count; Yil and
    // Firmalar, opened only through the relation, count 1, and the two files with no relations
    // stay shut.
    EXPECT_EQ(Access_Prg->OpenCount(), 2);
    EXPECT_EQ(Access_Firmalar->OpenCount(), 1);
    EXPECT_FALSE(Access_Parametreler->IsOpen());
    EXPECT_FALSE(Access_Update->IsOpen());

    // Closing through the relation gives back only the counts it took, so Prg falls back to the
    // test's 1 while the other two close.
    EXPECT_EQ(Relate_Yil->CloseFiles(0), 0);
    EXPECT_FALSE(Access_Yil->IsOpen());
    EXPECT_FALSE(Access_Firmalar->IsOpen());
    EXPECT_EQ(Access_Prg->OpenCount(), 1);
    Access_Prg->CloseFile();

    // Starting from Firmalar still reaches Yil, because the relations chain firm to module and
    // module to year.
    EXPECT_EQ(Relate_Firmalar->OpenFiles(0), 0);
    EXPECT_TRUE(Access_Yil->IsOpen());
    EXPECT_EQ(Relate_Firmalar->CloseFiles(0), 0);
    EXPECT_FALSE(Access_Yil->IsOpen());
}

TEST_F(RegisterTest, RelationsLinkFirmToModulesAndModuleToYears) {
    // Firmalar's single relation makes Prg its child, looked up through PRG:Key and joined from
    // FIRMAADI to FIRMAAD.
    const auto& firm = Relate_Firmalar->Relations();
    ASSERT_EQ(firm.size(), 1u);
    EXPECT_EQ(firm[0].related, Relate_Prg);
    EXPECT_TRUE(firm[0].relatedIsChild);
    EXPECT_EQ(firm[0].childKey, "PRG:Key");
    ASSERT_EQ(firm[0].links.size(), 1u);
    EXPECT_EQ(firm[0].links[0].parentField, "FIRMAADI");
    EXPECT_EQ(firm[0].links[0].childField, "FIRMAAD");

    // Prg lists its parent Firmalar first and its child Yil second; the second link of Prg to Yil
    // pairs AD with PRGAD, so a year row belongs to a module by name.
    const auto& module = Relate_Prg->Relations();
    ASSERT_EQ(module.size(), 2u);
    EXPECT_EQ(module[0].related, Relate_Firmalar);
    EXPECT_FALSE(module[0].relatedIsChild);
    EXPECT_EQ(module[1].related, Relate_Yil);
    EXPECT_EQ(module[1].childKey, "YIL:Key");
    ASSERT_EQ(module[1].links.size(), 2u);
    EXPECT_EQ(module[1].links[1].parentField, "AD");
    EXPECT_EQ(module[1].links[1].childField, "PRGAD");

    ASSERT_EQ(Relate_Yil->Relations().size(), 1u);
    EXPECT_EQ(Relate_Yil->Relations()[0].related, Relate_Prg);
    EXPECT_TRUE(Relate_Parametreler->Relations().empty());
    EXPECT_TRUE(Relate_Update->Relations().empty());
}

TEST_F(RegisterTest, FirmNamesThatDifferOnlyInCaseAreOneKeyValue) {
    // EmptyFile needs an open file, so it runs after OpenFile and EnsureOpen and removes any firm
    // an earlier test left behind.
    Access_Firmalar->OpenFile();
    Access_Firmalar->EnsureOpen(2);
    EmptyFile(*Access_Firmalar);
    FirmalarRecord().FIRMAADI = "Şeker Çiftliği";
    EXPECT_EQ(Access_Firmalar->TryAdd(), platform::store::kNoError);
    // The second name flips the case of every letter, with i written as I, so the key must fold Ş,
    // Ç, Ğ and i the same way; the refused add leaves one record.
    FirmalarRecord().FIRMAADI = "şEKER çIFTLIĞI";
    EXPECT_EQ(Access_Firmalar->TryAdd(), platform::store::kDuplicateKey);
    EXPECT_EQ(Access_Firmalar->Records(), 1);
    Access_Firmalar->CloseFile();
}

TEST_F(RegisterTest, CloseRegistersWithoutOpenDoesNothing) {
    Access_Firmalar->OpenFile();
    // An open made outside CloseRegisters is not its to close: it answers 0 and the count stays 1.
    EXPECT_EQ(CloseRegisters(), 0);
    EXPECT_EQ(Access_Firmalar->OpenCount(), 1);
    Access_Firmalar->CloseFile();
}

namespace {

// Filled by the worker and read only after join, so the main thread does all the checking;
// firmsSeen starts at -1, so a walk that never ran shows up as a mismatch.
struct ThreadView {
    bool built = false;
    bool ownManagers = false;
    std::int64_t firmsSeen = -1;
    bool emptyAfterKill = false;
};

// True only when all ten manager pointers of the calling thread are null.
bool AllReferencesEmpty() {
    return !Access_Update && !Access_Parametreler && !Access_Yil && !Access_Firmalar && !Access_Prg && !Relate_Update &&
           !Relate_Parametreler && !Relate_Yil && !Relate_Firmalar && !Relate_Prg;
}

} // namespace

// Every further thread builds its own managers at its start; the rows of a register are the same for all.
TEST_F(RegisterTest, FurtherThreadsBuildTheirOwnManagersAndShareRegisterRows) {
    // Each folder is a firm/module/year path; the worker expects exactly two firm rows after the
    // refresh.
    program.MakeFolders({"ACME/FENTAL/2023", "BETA/SUVANI/2022"});
    RefreshRegisters();
    FirmalarAccess* mainFirms = Access_Firmalar;

    ThreadView view;
    std::thread worker([&] {
        // Checked before ThreadStartHook, so a new thread must start with no managers at all.
        view.built = AllReferencesEmpty();
        ThreadStartHook();
        view.built = view.built && Access_Firmalar && Relate_Prg && Access_Update;
        // A pointer different from the main thread's shows that the worker built managers of its
        // own.
        view.ownManagers = Access_Firmalar != mainFirms;
        view.firmsSeen = static_cast<std::int64_t>(FirmRows().size());
        // The kill must empty only the worker's pointers; the final check shows the main thread
        // keeps mainFirms.
        KillFileManagers();
        view.emptyAfterKill = AllReferencesEmpty();
    });
    worker.join();

    EXPECT_TRUE(view.built);
    EXPECT_TRUE(view.ownManagers);
    EXPECT_EQ(view.firmsSeen, 2);
    EXPECT_TRUE(view.emptyAfterKill);
    EXPECT_EQ(Access_Firmalar, mainFirms);
}

// The update register belongs to the folder the program runs in; without its folder it cannot be made.
TEST_F(RegisterTest, UpdateRegisterLiesBelowTheCurrentFolder) {
    // The update register's path is relative, so the current folder moves into the program folder
    // before the open.
    tavlo::test::CurrentFolderChange inProgramFolder(program.path());
    program.MakeFolder("OrvakUpdate");
    EXPECT_EQ(Access_Update->OpenFile(), 0);
    UpdateRecord() = {"TAVLO.EXE", 4, 1, 1234};
    EXPECT_EQ(Access_Update->TryAdd(), platform::store::kNoError);
    Access_Update->CloseFile();
    EXPECT_TRUE(std::filesystem::exists(program / "OrvakUpdate/OrvakPrg.dat"));

    std::filesystem::remove_all(program / "OrvakUpdate");
    // With the OrvakUpdate folder gone the open fails; the recorder then holds one creation-error
    // message and one requested ending with code 1.
    EXPECT_NE(Access_Update->OpenFile(), 0);

    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].title, "Tablo Oluşturma Hatası");
    EXPECT_EQ(errors.endings, std::vector<int>{1});
    errors.messages.clear();
}

namespace {

// Two adds to one file; the second answers whether the file's keys let it in.
struct KeyCase {
    const char* title;
    // A function rather than a stored pointer, because the table is a namespace constant built
    // before any manager exists and managers are rebuilt per thread and per test.
    FileManager* (*file)();
    // first and second fill the record after it has been cleared; secondAdd is the result the
    // second TryAdd must give.
    void (*first)();
    void (*second)();
    int secondAdd;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const KeyCase& value, std::ostream* out) {
    *out << value.title;
}

// Each of these reads the current thread's pointer at call time.
FileManager* UpdateFile() {
    return Access_Update;
}
FileManager* ParameterFile() {
    return Access_Parametreler;
}
FileManager* FirmFile() {
    return Access_Firmalar;
}
FileManager* ModuleFile() {
    return Access_Prg;
}
FileManager* YearFile() {
    return Access_Yil;
}

// These set only the key fields that a case varies; the test clears the record before each one, so
// the other fields stay blank.
void UpdateNamed(const char* name) {
    UpdateRecord().FILENAME = name;
}
void Parameter(const char* name, const char* computer, const char* user) {
    Parametreler& prm = ParametrelerRecord();
    prm.PARAMETRE = name;
    prm.COMPUTERNAME = computer;
    prm.USERNAME = user;
}
void Module(const char* firm, const char* module) {
    PrgRecord().FIRMAAD = firm;
    PrgRecord().AD = module;
}
void Year(const char* firm, const char* module, const char* year) {
    YilRecord().FIRMAAD = firm;
    YilRecord().PRGAD = module;
    YilRecord().AD = year;
}

using platform::store::kDuplicateKey;
using platform::store::kNoError;

// Uniqueness, case and optional keys of the five files. A register record whose key fields are all blank
// stays out of its keys, so blank ones never clash; the stored files' keys take every record.
const KeyCase kKeyCases[] = {
    {"UpdateNamesAreCaseSensitive", UpdateFile, [] { UpdateNamed("TAVLO.EXE"); }, [] { UpdateNamed("tavlo.exe"); },
     kNoError},
    {"UpdateNameIsUnique", UpdateFile, [] { UpdateNamed("TAVLO.EXE"); }, [] { UpdateNamed("TAVLO.EXE"); },
     kDuplicateKey},
    {"BlankUpdateNamesClash", UpdateFile, [] { UpdateNamed(""); }, [] { UpdateNamed(""); }, kDuplicateKey},
    {"ParameterKeyIsCaseSensitive", ParameterFile, [] { Parameter("A", "PC", "ali"); },
     [] { Parameter("A", "pc", "ali"); }, kNoError},
    {"ParameterKeyTakesAllThreeFields", ParameterFile, [] { Parameter("A", "PC", "ali"); },
     [] { Parameter("A", "PC", "veli"); }, kNoError},
    {"ParameterKeyIsUnique", ParameterFile, [] { Parameter("A", "PC", "ali"); }, [] { Parameter("A", "PC", "ali"); },
     kDuplicateKey},
    {"BlankParametersClash", ParameterFile, [] { Parameter("", "", ""); }, [] { Parameter("", "", ""); },
     kDuplicateKey},
    {"BlankFirmsStayOutOfTheKey", FirmFile, [] { FirmalarRecord().FIRMAADI = ""; },
     [] { FirmalarRecord().FIRMAADI = ""; }, kNoError},
    {"ModuleKeyIgnoresCaseOfTheFirm", ModuleFile, [] { Module("Şirket", "FENTAL"); },
     [] { Module("şIRKET", "FENTAL"); }, kDuplicateKey},
    {"OneModuleInTwoFirms", ModuleFile, [] { Module("ACME", "FENTAL"); }, [] { Module("BETA", "FENTAL"); }, kNoError},
    {"BlankModulesStayOutOfTheKeys", ModuleFile, [] { Module("", ""); }, [] { Module("", ""); }, kNoError},
    {"YearKeyIgnoresCase", YearFile, [] { Year("ACME", "FENTAL", "eski"); }, [] { Year("acme", "fental", "ESKI"); },
     kDuplicateKey},
    {"OneYearInTwoModules", YearFile, [] { Year("ACME", "FENTAL", "2023"); }, [] { Year("ACME", "SUVANI", "2023"); },
     kNoError},
    {"BlankYearsStayOutOfTheKeys", YearFile, [] { Year("", "", ""); }, [] { Year("", "", ""); }, kNoError},
};

class KeyTest : public RegisterTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    // The base SetUp runs first so that program exists before the parameter path and the update
    // folder are made under it.
    void SetUp() override {
        RegisterTest::SetUp();
        Glo.ParametreFile = program / "Parametre.DAT";
        program.MakeFolder("OrvakUpdate");
    }
    // Built when the fixture is constructed, before SetUp; program already exists then because
    // base classes are constructed first.
    tavlo::test::CurrentFolderChange inProgramFolder{program.path()};
};

} // namespace

TEST_P(KeyTest, AddsWhatTheKeysAllow) {
    const KeyCase& c = GetParam();
    FileManager& file = *c.file();
    // The file is emptied before the adds, so leftovers from other cases or tests can't change a
    // result.
    ASSERT_EQ(file.OpenFile(), 0);
    file.EnsureOpen(2);
    EmptyFile(file);
    // Without this clear, fields from the first add would remain in the record that the second
    // case fills.
    file.ClearRecord();
    c.first();
    EXPECT_EQ(file.TryAdd(), kNoError);
    file.ClearRecord();
    c.second();
    EXPECT_EQ(file.TryAdd(), c.secondAdd);
    // On an emptied file the count shows whether the second add entered: 2 when secondAdd is
    // kNoError, 1 when it was refused.
    EXPECT_EQ(file.Records(), c.secondAdd == kNoError ? 2 : 1);
    // Emptied again so the next case finds no records from this one.
    EmptyFile(file);
    file.CloseFile();
}

// Each title becomes the test name; gtest accepts only letters, digits and underscores there, and
// every title keeps to that.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& test) { return std::string(test.param.title); });
