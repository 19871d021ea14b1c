// The year-end window on a real program folder: each module's files carried into the new year folder,
// the module program (a stand-in that records its command line) run there with /Kapat, the registers
// rebuilt, and every way the transfer stops.

#include "core/data/file_managers.h"
#include "core/data/refresh_registers.h"
#include "held_stand_in.h"
#include "maintenance/yil_sonu_window.h"
#include "platform/messages/message.h"
#include "platform/messages/next_answers.h"
#include "platform/store/error_manager.h"
#include "platform/text/chars.h"
#include "program_folder.h"
#include "support/ui_window_script.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::messages::MessageIcon;
using platform::messages::NextAnswers;

// Register fields as stored: 20 characters, blank-padded.
std::string Field(const std::string& text) {
    return text + std::string(20 - platform::text::CharCount(text), ' ');
}

std::vector<std::string> YearRows() {
    std::vector<std::string> rows;
    Access_Yil->OpenFile();
    Access_Yil->EnsureOpen(2);
    Access_Yil->ClearRecord();
    Access_Yil->SetOrder("YIL:Key");
    while (Access_Yil->ReadNext() == platform::store::kNoError) {
        const Yil& yil = YilRecord();
        rows.push_back(platform::text::Clip(yil.FIRMAAD) + "/" + platform::text::Clip(yil.PRGAD) + "/" +
                       platform::text::Clip(yil.AD));
    }
    Access_Yil->CloseFile();
    return rows;
}

bool Registered(const std::string& row) {
    const std::vector<std::string> rows = YearRows();
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

class YearEndWindowTest : public ProgramFolderTest {
protected:
    // A year folder with files, registered as the main window's start would.
    void MakeYear(const std::string& yearFolder, const std::vector<std::string>& files) {
        MakeFolders({yearFolder});
        for (const std::string& file : files) {
            tavlo::test::WriteText(Root() / yearFolder / file, "veri " + file);
        }
        RefreshRegisters();
        // Made after the registers were filled: it shows up only when a transfer rebuilds them.
        MakeFolders({"SONRA/FENTAL/2020"});
    }

    std::string Folder(const std::string& relative) const { return (Root() / relative).string(); }

    // Runs the window on the row and presses "&Aktar". Without more steps the transfer must close the window
    // by itself; with more, the window must stay open for them.
    void Transfer(const std::string& firm, const std::string& module, const std::string& year,
                  std::vector<std::function<void()>> more = {}, const std::string& newFolder = {}) {
        window = std::make_unique<maintenance::YilSonuWindow>(Field(firm), Field(module), Field(year));
        std::vector<std::function<void()>> steps{[&, newFolder] {
            heading = window->Text("?STRING4");
            if (!newFolder.empty()) {
                window->SetText("?SATIR2", newFolder);
            }
            window->PressButton("?BUTTON2");
        }};
        steps.insert(steps.end(), more.begin(), more.end());
        tavlo::test::RunWindowScript(*window, steps, !more.empty());
    }

    std::unique_ptr<maintenance::YilSonuWindow> window;
    std::string heading;
};

struct BranchCase {
    const char* module;
    const char* year;
    std::vector<std::string> files;
    std::vector<std::string> carried;
    const char* executable;
    const char* newYear;
    const char* status;
};

const std::vector<std::string> kAccountingFilesButDoviz{
    "HsPlan.Grz",    "Yasal.Grz",    "Version.Grz", "KLUsers.KVT", "KLGUsers.KVT", "KLDUsers.KVT", "KLGRUPS.KVT",
    "KLDGRUPS.KVT",  "MenuList.KVT", "Tablo.Grz",   "Rapor.Grz",   "DRapor.Grz",   "ORapor.Grz",   "DORapor.Grz",
    "Parametre.Grz", "Nitelik.Grz",  "DTablo.Grz",  "FisAck.Grz",  "DDoviz.Grz"};

std::vector<std::string> WithExtra(std::vector<std::string> files, const std::string& extra) {
    files.push_back(extra);
    return files;
}

const BranchCase kBranches[] = {
    {"FENTAL",
     "2024",
     {"Bordro.Kvt", "PERS.KVT", "notlar.txt"},
     {"Bordro.Kvt", "PERS.KVT"},
     "Zemlor2025.exe",
     "2025",
     "Yil Sonu İşlemleri Bitti"},
    {"FENTAL", "2006", {"Bordro.Kvt"}, {"Bordro.Kvt"}, "VKZZemlor.exe", "2007", "Yil Sonu İşlemleri Bitti"},
    {"FENTAL", "2003", {"Bordro.Kvt"}, {"Bordro.Kvt"}, "Zemlor.exe", "2004", "Yil Sonu İşlemleri Bitti"},
    {"LOPREN",
     "2018",
     {"Stok.Vq", "debug.Vq", "DEBUG-2.VQ", "Bordro.Kvt"},
     {"Stok.Vq"},
     "VkzLopren.exe",
     "2019",
     "Yıl Sonu İşlemleri Bitti"},
    {"LOPREN", "2019", {"Stok.Vq"}, {"Stok.Vq"}, "Lopren10.exe", "2020", "Yıl Sonu İşlemleri Bitti"},
    {"GARVANE", "2024", WithExtra(kAccountingFilesButDoviz, "Fis.Grz"), kAccountingFilesButDoviz, "Garvane10.exe",
     "2025", "Yıl Sonu İşlemleri Bitti"},
};

class YearEndBranchTest : public YearEndWindowTest, public testing::WithParamInterface<BranchCase> {};

TEST_P(YearEndBranchTest, CarriesItsFilesAndRunsItsProgramOnTheNewFolder) {
    const BranchCase& c = GetParam();
    const std::string firm = std::string("Şirket-") + c.module + c.year;
    const std::string year = firm + "/" + c.module + "/" + c.year;
    MakeYear(year, c.files);
    MakeFolders({year + "/Alt.Kvt"});
    InstallStandIn(c.executable);
    NextAnswers answerer;
    Transfer(firm, c.module, c.year);
    EXPECT_TRUE(answerer.Shown().empty()) << answerer.First().text;
    EXPECT_EQ(heading, std::string(c.module) + " Paket Programı Yıl Sonu İşlemleri");
    EXPECT_EQ(window->Status(), c.status);
    const fs::path newFolder = Root() / firm / c.module / c.newYear;
    std::vector<std::string> carried;
    for (const auto& entry : fs::directory_iterator(newFolder)) {
        carried.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(carried, testing::UnorderedElementsAreArray(c.carried));
    EXPECT_EQ(tavlo::test::ReadText(newFolder / c.carried.front()), "veri " + c.carried.front());
    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (std::vector<std::string>{c.executable, "Path=" + newFolder.string(), "/Kapat"}));
    EXPECT_TRUE(Registered(firm + "/" + c.module + "/" + c.newYear));
    EXPECT_TRUE(Registered("SONRA/FENTAL/2020"));
}

INSTANTIATE_TEST_SUITE_P(Cases, YearEndBranchTest, testing::ValuesIn(kBranches),
                         [](const auto& testCase) { return std::string(testCase.param.module) + testCase.param.year; });

// The folder typed into the entry takes the files and goes to the module; the program still follows the
// register's year. The status shows while the module runs, which the window keeps painting.
TEST_F(YearEndWindowTest, TypedNewFolderIsWhereTheFilesGo) {
    MakeYear("ABC/FENTAL/2024", {"Bordro.Kvt"});
    InstallStandIn("Zemlor2025.exe");
    std::string statusWhileRunning;
    HeldStandIn held(Root(), [&] { statusWhileRunning = window->Text("?DURUM"); });
    const std::string typed = Folder("ABC/FENTAL/Yeni Devir");
    Transfer("ABC", "FENTAL", "2024", {}, typed);
    EXPECT_EQ(statusWhileRunning, "Yil Sonu İşlemleri Bitti");
    EXPECT_EQ(tavlo::test::ReadText(typed + "/Bordro.Kvt"), "veri Bordro.Kvt");
    EXPECT_FALSE(fs::exists(Root() / "ABC/FENTAL/2025"));
    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    // The folder after Path= is not quoted, as the modules have always received it.
    EXPECT_EQ(records[0],
              (std::vector<std::string>{"Zemlor2025.exe", "Path=" + Folder("ABC/FENTAL/Yeni"), "Devir", "/Kapat"}));
    EXPECT_TRUE(held.Released());
}

TEST_F(YearEndWindowTest, ExistingNewFolderClosesTheWindowWithoutARun) {
    MakeYear("ABC/FENTAL/2024", {"Bordro.Kvt"});
    MakeFolders({"ABC/FENTAL/2025"});
    InstallStandIn("Zemlor2025.exe");
    NextAnswers answerer;
    Transfer("ABC", "FENTAL", "2024");
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().text, "Devir yapılması istenen bölüm zaten var!");
    EXPECT_EQ(answerer.First().title, "Devir İşlemi");
    EXPECT_EQ(answerer.First().icon, MessageIcon::Exclamation);
    EXPECT_TRUE(NoStandInRan());
    EXPECT_FALSE(Registered("SONRA/FENTAL/2020"));
    EXPECT_FALSE(fs::exists(Root() / "ABC/FENTAL/2025/Bordro.Kvt"));
}

TEST_F(YearEndWindowTest, FixedAssetsNeedNoTransfer) {
    MakeYear("ABC/SUVANI/2024", {"Demirbas.Kvt"});
    NextAnswers answerer;
    Transfer("ABC", "SUVANI", "2024");
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().text, "Suvani programında devir alınmasına gerek yoktur.");
    EXPECT_EQ(answerer.First().icon, MessageIcon::Exclamation);
    EXPECT_FALSE(fs::exists(Root() / "ABC/SUVANI/2025"));
    EXPECT_TRUE(Registered("SONRA/FENTAL/2020"));
}

// Each stop leaves the window open with its message, runs no module and rebuilds nothing.
struct StopCase {
    const char* name;
    const char* module;
    const char* file;    // made a file the copy cannot read
    bool blockNewFolder; // the new folder is typed below a plain file, so it cannot be created
    bool installProgram;
    const char* text; // the message starts so (its "|" shown as line breaks)
    const char* title;
    MessageIcon icon;
};

const StopCase kStops[] = {
    {"payroll copy", "FENTAL", "Bordro.Kvt", false, true, "5 Input/output error İşlem Kesildi Yeniden Deneyiniz!", "",
     MessageIcon::None},
    {"trade copy", "LOPREN", "Stok.Vq", false, true,
     "İşlem hatayla sonuçlandı. (5) Input/output error\nLütfen klasörü silerek tekrar devir yapın!", "Devir İşlemi",
     MessageIcon::Exclamation},
    {"new folder", "FENTAL", nullptr, true, true, "20 Not a directory", "Devir İşlemi", MessageIcon::Exclamation},
    {"module program", "FENTAL", nullptr, false, false, "Zemlor2025.exe başlatılamadı.\n\nNo such file", "Devir İşlemi",
     MessageIcon::Exclamation},
};

class YearEndStopTest : public YearEndWindowTest, public testing::WithParamInterface<StopCase> {};

TEST_P(YearEndStopTest, StopsAndKeepsTheWindowOpen) {
    const StopCase& c = GetParam();
    const std::string firm = std::string("Dur ") + c.name;
    const std::string year = firm + "/" + c.module + "/2024";
    MakeYear(year, {"Bordro.Kvt", "Stok.Vq"});
    if (c.file != nullptr) {
        // Reading a process's memory from its start fails with an input/output error, for every user.
        fs::remove(Root() / year / c.file);
        fs::create_symlink("/proc/self/mem", Root() / year / c.file);
    }
    if (c.installProgram) {
        InstallStandIn(std::string(c.module) == "FENTAL" ? "Zemlor2025.exe" : "VkzLopren.exe");
    }
    std::string typed;
    if (c.blockNewFolder) {
        tavlo::test::WriteText(Root() / "duz-dosya", "x");
        typed = Folder("duz-dosya/2025");
    }
    NextAnswers answerer;
    bool stayedOpen = false;
    Transfer(firm, c.module, "2024", {[&] { stayedOpen = true; }}, typed);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().text.rfind(c.text, 0), 0u) << answerer.First().text;
    EXPECT_EQ(answerer.First().title, c.title);
    EXPECT_EQ(answerer.First().icon, c.icon);
    EXPECT_TRUE(NoStandInRan());
    EXPECT_FALSE(Registered(firm + "/" + c.module + "/2025"));
}

INSTANTIATE_TEST_SUITE_P(Cases, YearEndStopTest, testing::ValuesIn(kStops), [](const auto& testCase) {
    std::string name = testCase.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// After a failed copy the new folder exists: a second "&Aktar" says so and closes the window.
TEST_F(YearEndWindowTest, SecondTransferAfterAFailedCopyFindsTheNewFolder) {
    MakeYear("ABC/FENTAL/2024", {"Bordro.Kvt"});
    fs::create_symlink("/proc/self/mem", Root() / "ABC/FENTAL/2024/Bozuk.Kvt");
    NextAnswers answerer;
    Transfer("ABC", "FENTAL", "2024", {[&] { window->PressButton("?BUTTON2"); }});
    ASSERT_EQ(answerer.Shown().size(), 2u);
    EXPECT_EQ(answerer.Shown()[1].text, "Devir yapılması istenen bölüm zaten var!");
    EXPECT_TRUE(fs::is_directory(Root() / "ABC/FENTAL/2025"));
}

// Only a refused or busy file spoils the accounting transfer; a missing or unreadable one is passed over.
TEST_F(YearEndWindowTest, AccountingPassesOverFilesItCannotReadForOtherReasons) {
    MakeYear("ABC/GARVANE/2024", {"Yasal.Grz"});
    fs::create_symlink("/proc/self/mem", Root() / "ABC/GARVANE/2024/HsPlan.Grz");
    InstallStandIn("Garvane10.exe");
    NextAnswers answerer;
    Transfer("ABC", "GARVANE", "2024");
    EXPECT_TRUE(answerer.Shown().empty()) << answerer.First().text;
    EXPECT_EQ(tavlo::test::ReadText(Root() / "ABC/GARVANE/2025/Yasal.Grz"), "veri Yasal.Grz");
    EXPECT_EQ(StandInRecords(1).size(), 1u);
}

// A kernel setting that may only be written refuses reading to every user, the superuser included.
constexpr const char* kUnreadableForAll = "/proc/sys/vm/drop_caches";

TEST_F(YearEndWindowTest, AccountingFileThatIsRefusedSpoilsTheTransferAfterTheWholeList) {
    if (!fs::exists(kUnreadableForAll)) {
        GTEST_SKIP() << "this system has no write-only kernel setting to refuse a read";
    }
    MakeYear("ABC/GARVANE/2024", {"Yasal.Grz", "DDoviz.Grz"});
    fs::create_symlink(kUnreadableForAll, Root() / "ABC/GARVANE/2024/HsPlan.Grz");
    InstallStandIn("Garvane10.exe");
    NextAnswers answerer;
    bool stayedOpen = false;
    Transfer("ABC", "GARVANE", "2024", {[&] { stayedOpen = true; }});
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().text, "Devir işlemi düzgün tamamlanamadı.\nLütfen klasörü silerek tekrar devir yapın!");
    EXPECT_EQ(answerer.First().title, "Devir İşlemi");
    EXPECT_EQ(answerer.First().icon, MessageIcon::Exclamation);
    // The list ran to its end: the last file was copied after the refused first one.
    EXPECT_EQ(tavlo::test::ReadText(Root() / "ABC/GARVANE/2025/DDoviz.Grz"), "veri DDoviz.Grz");
    EXPECT_TRUE(NoStandInRan());
    EXPECT_FALSE(Registered("ABC/GARVANE/2025"));
}

TEST_F(YearEndWindowTest, ModuleExitCodeIsNotLookedAt) {
    MakeYear("ABC/FENTAL/2024", {"Bordro.Kvt"});
    InstallStandIn("Zemlor2025.exe");
    tavlo::test::EnvironmentChange exitCode("TAVLO_STAND_IN_EXIT", "4");
    NextAnswers answerer;
    Transfer("ABC", "FENTAL", "2024");
    EXPECT_TRUE(answerer.Shown().empty());
    EXPECT_EQ(StandInRecords(1).size(), 1u);
    EXPECT_TRUE(Registered("ABC/FENTAL/2025"));
}

// The caller's procedure name is in the error manager again once the window has closed, whether it was closed
// untouched or closed itself after a transfer.
TEST_F(YearEndWindowTest, CallersProcedureNameIsPutBackAtClose) {
    MakeYear("ABC/FENTAL/2024", {"Bordro.Kvt"});
    InstallStandIn("Zemlor2025.exe");
    platform::store::GlobalErrorManager().PushProcedureName("Main");
    std::string during;
    window = std::make_unique<maintenance::YilSonuWindow>(Field("ABC"), Field("FENTAL"), Field("2024"));
    tavlo::test::RunWindowScript(*window, {[&] { during = platform::store::GlobalErrorManager().ProcedureName(); }},
                                 true);
    EXPECT_EQ(during, "YilSonu");
    EXPECT_EQ(platform::store::GlobalErrorManager().ProcedureName(), "Main");
    Transfer("ABC", "FENTAL", "2024");
    EXPECT_EQ(StandInRecords(1).size(), 1u);
    EXPECT_EQ(platform::store::GlobalErrorManager().ProcedureName(), "Main");
    platform::store::GlobalErrorManager().PushProcedureName({});
}

} // namespace
