#include "program_folder.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines after the last "--end--" are dropped, so a record still being written is not counted until
// its end line arrives.
std::vector<std::vector<std::string>> ParseRecords(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> current;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "--end--") {
            records.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(line);
        }
    }
    return records;
}

} // namespace

void ProgramFolderTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "tavlo-windows-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the pattern string itself becomes the folder's
    // path; on failure the ASSERT leaves SetUp early.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    previousFolder_ = fs::current_path();
    fs::current_path(root_);
    record_ = root_ / "stand-in.txt";
    ::setenv("TAVLO_STAND_IN_OUT", record_.c_str(), 1);

    // Globals are cleared before anything is set, so no path or flag from an earlier test
    // survives.
    ClearGlobals();
    Glo.RunMany = 1;
    Glo.AppPath = root_.string();
    Glo.ParametreFile = platform::os::JoinPath(Glo.AppPath, "Parametre.DAT");
    Glo.FirmaFile = platform::os::JoinPath(Glo.AppPath, "Firma.DAT");
    Glo.PrgFile = platform::os::JoinPath(Glo.AppPath, "Prg.DAT");
    Glo.YilFile = platform::os::JoinPath(Glo.AppPath, "Yil.DAT");
    platform::settings::Deployment().ownerName = "pencere-testi";
    // Built last, once every file path and the owner name are in place.
    BuildFileManagers();
}

void ProgramFolderTest::TearDown() {
    ::unsetenv("TAVLO_STAND_IN_OUT");
    fs::current_path(previousFolder_);
    // The error_code form keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void ProgramFolderTest::MakeFolders(const std::vector<std::string>& relatives) const {
    for (const std::string& relative : relatives) {
        fs::create_directories(root_ / relative);
    }
}

void ProgramFolderTest::SetParameter(std::string_view name, std::string_view value) const {
    ASSERT_EQ(Access_Parametreler->OpenFile(), 0);
    Parametreler& record = ParametrelerRecord();
    record = Parametreler{};
    record.PARAMETRE = name;
    record.DEGER = value;
    // TryAdd refuses a key already stored; EXPECT rather than ASSERT lets the file still be
    // closed, and the failure names the parameter.
    EXPECT_EQ(Access_Parametreler->TryAdd(), 0) << name;
    Access_Parametreler->CloseFile();
}

fs::path ProgramFolderTest::InstallStandIn(const std::string& name) const {
    const fs::path target = root_ / name;
    // Overwriting lets a test install the same name twice.
    fs::copy_file(TAVLO_STAND_IN, target, fs::copy_options::overwrite_existing);
    return target;
}

std::vector<std::vector<std::string>> ProgramFolderTest::StandInRecords(std::size_t count) const {
    // Polls every 20 ms for up to 10 seconds; on timeout it returns what it has, possibly fewer
    // than count, and the caller's size check reports it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::vector<std::string>> records = ParseRecords(ReadAll(record_));
    while (records.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        records = ParseRecords(ReadAll(record_));
    }
    return records;
}

bool ProgramFolderTest::NoStandInRan() const {
    // The 300 ms wait gives a program that was started time to write before the file's absence is
    // taken as proof.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return !fs::exists(record_);
}
