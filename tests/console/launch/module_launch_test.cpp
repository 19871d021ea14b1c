#include "console/launch/module_launch.h"
#include "core/data/globals.h"
#include "platform/messages/message.h"
#include "platform/messages/next_answers.h"
#include "program_folder.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct LaunchCase {
    const char* name;
    const char* moduleKey;
    const char* year;
    bool forceRunSet; // BirKezCalistir has a value
    bool debug;
    const char* executable;            // the file that must have started
    std::vector<std::string> switches; // what follows "Path=<year folder>"
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

const LaunchCase kLaunchCases[] = {
    {"payroll 2021", "FENTAL", "2021", true, false, "Zemlor2021.exe", {"/ForceRun"}},
    {"payroll 2015", "FENTAL", "2015", true, false, "Zemlor2015.exe", {"/ForceRun"}},
    {"payroll 2018 debug", "FENTAL", "2018", true, true, "Zemlor2018.exe", {"/ForceRun", "/DEBUG"}},
    {"payroll 2008 never forced", "FENTAL", "2008", true, true, "VKzZemlor.exe", {"/DEBUG"}},
    {"payroll 2007", "FENTAL", "2007", true, false, "VKzZemlor.exe", {}},
    {"fixed assets 2008 forced", "SUVANI", "2008", true, false, "VKzSuvani.exe", {"/ForceRun"}},
    {"fixed assets 2009", "SUVANI", "2009", false, false, "Suvani10.exe", {}},
    {"fixed assets 2004 never forced", "SUVANI", "2004", true, true, "Suvani.exe", {"/DEBUG"}},
    {"general accounting 2030", "GARVANE", "2030", true, true, "Garvane10.exe", {"/ForceRun", "/DEBUG"}},
    {"general accounting 2005", "GARVANE", "2005", true, false, "VKzGarvane.exe", {"/ForceRun"}},
    {"trade 2019", "LOPREN", "2019", false, false, "Lopren10.exe", {}},
    {"trade 2010", "LOPREN", "2010", true, false, "VKzLopren.Exe", {"/ForceRun"}},
    {"trade 2003", "LOPREN", "2003", true, false, "Lopren.Exe", {}},
    {"year without a number", "GARVANE", "Arsiv", true, false, "Garvane.exe", {}},
};

class LaunchTableTest : public ProgramFolderTest, public testing::WithParamInterface<LaunchCase> {};

// The command line a real module program receives: the right file started, "Path=" with the year folder
// below the program folder, and the switches of the band in their order.
TEST_P(LaunchTableTest, ModuleReceivesItsCommandLine) {
    const LaunchCase& c = GetParam();
    MakeFolders({std::string("ABC/") + c.moduleKey + "/" + c.year});
    // The stand-in is no signed program: the check is switched off here and tested on its own.
    SetParameter("DijitalSertifika", "1");
    if (c.forceRunSet) {
        SetParameter("BirKezCalistir", "1");
    }
    Glo.Debug = c.debug ? 1 : 0;
    const fs::path started = InstallStandIn(c.executable);

    LaunchModule({"ABC                 ", std::string(c.moduleKey) + "    ", std::string(c.year) + "   "});

    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    std::vector<std::string> expected{started.string(), "Path=" + (Root() / "ABC" / c.moduleKey / c.year).string()};
    expected.insert(expected.end(), c.switches.begin(), c.switches.end());
    EXPECT_EQ(records[0], expected);
}

INSTANTIATE_TEST_SUITE_P(Bands, LaunchTableTest, testing::ValuesIn(kLaunchCases));

using LaunchTest = ProgramFolderTest;

// The year folder is not quoted: a blank in it separates two arguments, as the modules have always
// received it, and the name of the payroll program carries the whole year text.
TEST_F(LaunchTest, YearFolderWithABlankKeepsTheBlank) {
    MakeFolders({"ABC/FENTAL/2020 eski"});
    SetParameter("DijitalSertifika", "1");
    SetParameter("BirKezCalistir", "evet");
    const fs::path started = InstallStandIn("Zemlor2020 eski.exe");

    LaunchModule({"ABC", "FENTAL", "2020 eski"});

    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    const std::vector<std::string> expected{started.string(), "Path=" + (Root() / "ABC/FENTAL/2020").string(), "eski",
                                            "/ForceRun"};
    EXPECT_EQ(records[0], expected);
}

TEST_F(LaunchTest, ModuleParameterNamesTheExecutable) {
    MakeFolders({"ABC/SUVANI/2022"});
    SetParameter("DijitalSertifika", "1");
    fs::create_directories(Root() / "moduller");
    const fs::path named = Root() / "moduller" / "demirbas";
    fs::copy_file(TAVLO_STAND_IN, named);
    SetParameter("SuvaniModulu", named.string());
    InstallStandIn("Suvani10.exe");

    LaunchModule({"ABC", "SUVANI", "2022"});

    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].front(), named.string());
}

// Without a program folder the year folders are looked for below the current folder.
TEST_F(LaunchTest, EmptyProgramFolderTakesTheCurrentFolder) {
    MakeFolders({"ABC/GARVANE/2001"});
    const fs::path started = InstallStandIn("Garvane.exe");
    Glo.AppPath.clear();
    LaunchModule({"ABC", "GARVANE", "2001"});
    const auto records = StandInRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at(1), "Path=" + (fs::current_path() / "ABC/GARVANE/2001").string());
}

// The file found is the file checked: an unsigned program of the current band gets the warning under its
// full path and does not start.
TEST_F(LaunchTest, UnsignedModuleOfTheCurrentBandDoesNotStart) {
    MakeFolders({"ABC/LOPREN/2024"});
    const fs::path program = InstallStandIn("Lopren10.exe");
    platform::messages::NextAnswers answerer;
    LaunchModule({"ABC", "LOPREN", "2024"});
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Sertifika Uyarısı");
    EXPECT_EQ(answerer.First().text.rfind(program.string() + " uygulamasının dijital sertifikası bulunamadı.", 0), 0u)
        << answerer.First().text;
    EXPECT_TRUE(NoStandInRan());
}

// A program that is missing or cannot be executed is named with the reason, and nothing runs.
TEST_F(LaunchTest, ModuleThatCannotStartIsReported) {
    MakeFolders({"ABC/SUVANI/2003"});
    struct Case {
        bool present;
        std::string reason;
    };
    for (const Case& c : {Case{false, "Program dosyası bulunamadı."}, Case{true, ""}}) {
        SCOPED_TRACE(c.present);
        if (c.present) {
            std::ofstream(Root() / "Suvani.exe") << "not a program\n";
            fs::permissions(Root() / "Suvani.exe", fs::perms::owner_read | fs::perms::owner_write);
        }
        platform::messages::NextAnswers answerer;
        LaunchModule({"ABC", "SUVANI", "2003"});
        ASSERT_EQ(answerer.Shown().size(), 1u);
        EXPECT_EQ(answerer.First().title, "Program Başlatılamadı");
        EXPECT_EQ(answerer.First().icon, platform::messages::MessageIcon::Exclamation);
        const std::string head = "Suvani.exe başlatılamadı.\n\n";
        ASSERT_GT(answerer.First().text.size(), head.size()) << "the reason is missing";
        EXPECT_EQ(answerer.First().text.substr(0, head.size()), head);
        if (!c.reason.empty()) {
            EXPECT_EQ(answerer.First().text.substr(head.size()), c.reason);
        }
    }
    EXPECT_TRUE(NoStandInRan());
}

TEST_F(LaunchTest, EmptyOrUnknownSelectionStartsNothing) {
    InstallStandIn("Zemlor2015.exe");
    SetParameter("DijitalSertifika", "1");
    for (const LaunchSelection& selection : std::vector<LaunchSelection>{
             {"", "FENTAL", "2015"}, {"ABC", "   ", "2015"}, {"ABC", "FENTAL", ""}, {"ABC", "BORDRO", "2015"}}) {
        LaunchModule(selection);
    }
    EXPECT_TRUE(NoStandInRan());
}

} // namespace
