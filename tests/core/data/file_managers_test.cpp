#include "register_fixture.h"

#include "core/data/file_managers.h"
#include "core/data/get_parameter.h"
#include "core/data/refresh_registers.h"
#include "core/data/registers.h"

#include <filesystem>
#include <thread>

using platform::store::FileManager;

namespace {

struct LayoutCase {
    const char* file;
    const platform::store::RecordSchema& schema;
    std::size_t bytes;
    std::vector<std::string> keys;
};

} // namespace

// The store checks each declaration against its record size; a field of the wrong width fails here.
TEST(FileDeclarations, LayoutsMatchTheirRecordSizes) {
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
    EXPECT_EQ(Relate_Yil->OpenFiles(0), 0);
    EXPECT_EQ(Access_Yil->OpenCount(), 1);
    EXPECT_EQ(Access_Prg->OpenCount(), 2);
    EXPECT_EQ(Access_Firmalar->OpenCount(), 1);
    EXPECT_FALSE(Access_Parametreler->IsOpen());
    EXPECT_FALSE(Access_Update->IsOpen());

    EXPECT_EQ(Relate_Yil->CloseFiles(0), 0);
    EXPECT_FALSE(Access_Yil->IsOpen());
    EXPECT_FALSE(Access_Firmalar->IsOpen());
    EXPECT_EQ(Access_Prg->OpenCount(), 1);
    Access_Prg->CloseFile();

    EXPECT_EQ(Relate_Firmalar->OpenFiles(0), 0);
    EXPECT_TRUE(Access_Yil->IsOpen());
    EXPECT_EQ(Relate_Firmalar->CloseFiles(0), 0);
    EXPECT_FALSE(Access_Yil->IsOpen());
}

TEST_F(RegisterTest, RelationsLinkFirmToModulesAndModuleToYears) {
    const auto& firm = Relate_Firmalar->Relations();
    ASSERT_EQ(firm.size(), 1u);
    EXPECT_EQ(firm[0].related, Relate_Prg);
    EXPECT_TRUE(firm[0].relatedIsChild);
    EXPECT_EQ(firm[0].childKey, "PRG:Key");
    ASSERT_EQ(firm[0].links.size(), 1u);
    EXPECT_EQ(firm[0].links[0].parentField, "FIRMAADI");
    EXPECT_EQ(firm[0].links[0].childField, "FIRMAAD");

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
    Access_Firmalar->OpenFile();
    Access_Firmalar->EnsureOpen(2);
    EmptyFile(*Access_Firmalar);
    FirmalarRecord().FIRMAADI = "Şeker Çiftliği";
    EXPECT_EQ(Access_Firmalar->TryAdd(), platform::store::kNoError);
    FirmalarRecord().FIRMAADI = "şEKER çIFTLIĞI";
    EXPECT_EQ(Access_Firmalar->TryAdd(), platform::store::kDuplicateKey);
    EXPECT_EQ(Access_Firmalar->Records(), 1);
    Access_Firmalar->CloseFile();
}

TEST_F(RegisterTest, CloseRegistersWithoutOpenDoesNothing) {
    Access_Firmalar->OpenFile();
    EXPECT_EQ(CloseRegisters(), 0);
    EXPECT_EQ(Access_Firmalar->OpenCount(), 1);
    Access_Firmalar->CloseFile();
}

namespace {

struct ThreadView {
    bool built = false;
    bool ownManagers = false;
    std::int64_t firmsSeen = -1;
    bool emptyAfterKill = false;
};

bool AllReferencesEmpty() {
    return !Access_Update && !Access_Parametreler && !Access_Yil && !Access_Firmalar && !Access_Prg && !Relate_Update &&
           !Relate_Parametreler && !Relate_Yil && !Relate_Firmalar && !Relate_Prg;
}

} // namespace

// Every further thread builds its own managers at its start; the rows of a register are the same for all.
TEST_F(RegisterTest, FurtherThreadsBuildTheirOwnManagersAndShareRegisterRows) {
    program.MakeFolders({"ACME/FENTAL/2023", "BETA/SUVANI/2022"});
    RefreshRegisters();
    FirmalarAccess* mainFirms = Access_Firmalar;

    ThreadView view;
    std::thread worker([&] {
        view.built = AllReferencesEmpty();
        ThreadStartHook();
        view.built = view.built && Access_Firmalar && Relate_Prg && Access_Update;
        view.ownManagers = Access_Firmalar != mainFirms;
        view.firmsSeen = static_cast<std::int64_t>(FirmRows().size());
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
    CurrentFolderChange inProgramFolder(program.path());
    program.MakeFolder("OrvakUpdate");
    EXPECT_EQ(Access_Update->OpenFile(), 0);
    UpdateRecord() = {"TAVLO.EXE", 4, 1, 1234};
    EXPECT_EQ(Access_Update->TryAdd(), platform::store::kNoError);
    Access_Update->CloseFile();
    EXPECT_TRUE(std::filesystem::exists(program / "OrvakUpdate/OrvakPrg.dat"));

    std::filesystem::remove_all(program / "OrvakUpdate");
    EXPECT_NE(Access_Update->OpenFile(), 0);

    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].title, "Tablo Oluşturma Hatası");
    EXPECT_EQ(errors.endStatuses, std::vector<int>{1});
    errors.messages.clear();
}
