#include "program_folder.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "support/parameter_record.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Groups lines into records that each end with "--end--". Lines after the last marker are dropped,
// so a record still being written does not count: "a\nb\n--end--\nc\n" gives one record {a, b}.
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
    inRoot_.emplace(root_.path());
    record_ = root_.path() / "stand-in.txt";
    standInRecord_.emplace("TAVLO_STAND_IN_OUT", record_.c_str());

    // Cleared first, so nothing from an earlier test survives besides what the lines below set.
    ClearGlobals();
    Glo.RunMany = 1;
    Glo.AppPath = root_.path().string();
    Glo.ParametreFile = platform::os::JoinPath(Glo.AppPath, "Parametre.DAT");
    Glo.FirmaFile = platform::os::JoinPath(Glo.AppPath, "Firma.DAT");
    Glo.PrgFile = platform::os::JoinPath(Glo.AppPath, "Prg.DAT");
    Glo.YilFile = platform::os::JoinPath(Glo.AppPath, "Yil.DAT");
    platform::settings::Deployment().ownerName = "pencere-testi";
    // Runs after the globals name the data files.
    BuildFileManagers();
}

void ProgramFolderTest::TearDown() {
    // Restores the environment, then the current folder, before root_ removes the folder.
    standInRecord_.reset();
    inRoot_.reset();
}

void ProgramFolderTest::MakeFolders(const std::vector<std::string>& relatives) const {
    root_.MakeFolders(relatives);
}

void ProgramFolderTest::SetParameter(std::string_view name, std::string_view value) const {
    tavlo::test::AddParameterRecord(name, value);
}

fs::path ProgramFolderTest::InstallStandIn(const std::string& name) const {
    const fs::path target = root_.path() / name;
    // Overwrites the target, so installing under an existing name replaces it.
    fs::copy_file(TAVLO_STAND_IN, target, fs::copy_options::overwrite_existing);
    return target;
}

std::vector<std::vector<std::string>> ProgramFolderTest::StandInRecords(std::size_t count) const {
    // Polls every 20 ms until count complete records exist or ten seconds pass.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::vector<std::string>> records = ParseRecords(tavlo::test::ReadText(record_));
    while (records.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        records = ParseRecords(tavlo::test::ReadText(record_));
    }
    // On timeout this can return fewer than count records; the callers compare the size.
    return records;
}

bool ProgramFolderTest::NoStandInRan() const {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return !fs::exists(record_);
}
