/*
 * Starts two copies of a helper program that both add the same kNames parameter names to one file,
 * then checks that each name ended up in exactly one record. A "go" file is written only after
 * both children exist. The race runs twice: once against an existing file, and once where the
 * children also race to create it. The fixture points the deployment environment variable at a
 * settings file in the test folder, which the spawned children inherit.
 */
#include "parameter_fixture.h"

#include "core/data/get_parameter.h"
#include "platform/settings/deployment.h"

#include <ostream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>

// Passed to posix_spawn, so the children get this process's environment, including the deployment
// variable set in SetUp.
extern char** environ;

namespace {

constexpr int kNames = 150;

pid_t StartAdder(const std::string& parameterFile, const std::string& goFile) {
    std::string program = TAVLO_PARAMETER_ADDER, count = std::to_string(kNames);
    // argv needs non-const char*, so each argument is a local string whose buffer can be handed
    // over.
    std::string fileArg = parameterFile, goArg = goFile;
    char* argv[] = {program.data(), fileArg.data(), goArg.data(), count.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn reports failure with a non-zero result; -1 then makes the ASSERT_GT checks fail.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    return pid;
}

int ExitStatusOf(pid_t pid) {
    int status = 0;
    // Returns -1 when waiting fails or the child did not exit normally, for example when a signal
    // ended it.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct RaceCase {
    const char* title;
    bool fileExists; // false: both processes also race to create the file
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const RaceCase& value, std::ostream* out) {
    *out << value.title;
}

class ParameterRaceTest : public ParameterTest, public ::testing::WithParamInterface<RaceCase> {
protected:
    void SetUp() override {
        ParameterTest::SetUp();
        const std::string deployment = program / "tavlo-deployment.ini";
        program.WriteFile("tavlo-deployment.ini",
                          "[Deployment]\nOwnerName=" + platform::settings::Deployment().ownerName + "\n");
        ::chmod(deployment.c_str(), 0600);
        ::setenv(platform::settings::kDeploymentEnvironment, deployment.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv(platform::settings::kDeploymentEnvironment);
        ParameterTest::TearDown();
    }
};

} // namespace

TEST_P(ParameterRaceTest, TwoProcessesAddingTheSameNamesKeepOneRecordEach) {
    // Creates the file beforehand; the one record this leaves is why the expected count adds one.
    if (GetParam().fileExists)
        GetParameter("Hazırlık");
    const std::string goFile = program / "go";
    const pid_t first = StartAdder(FilePath(), goFile);
    const pid_t second = StartAdder(FilePath(), goFile);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // Both children are already running when the file appears.
    program.WriteFile("go", "");

    EXPECT_EQ(ExitStatusOf(first), 0);
    EXPECT_EQ(ExitStatusOf(second), 0);

    const auto records = AllRecords();
    // FileExists expects 150 + 1 = 151 records; FileCreatedByTheRace expects 150.
    EXPECT_EQ(records.size(), static_cast<std::size_t>(kNames + (GetParam().fileExists ? 1 : 0)));
    std::map<std::string, int> perName;
    for (const auto& record : records)
        ++perName[record.PARAMETRE];
    // A name that is absent is inserted by operator[] with 0, so it fails the check as a count of
    // 0 rather than being skipped.
    for (int i = 0; i < kNames; ++i)
        EXPECT_EQ(perName["Yarış" + std::to_string(i)], 1) << i;
}

INSTANTIATE_TEST_SUITE_P(Races, ParameterRaceTest,
                         ::testing::Values(RaceCase{"FileExists", true}, RaceCase{"FileCreatedByTheRace", false}),
                         [](const auto& test) { return std::string(test.param.title); });
