// What a create killed half-way leaves beside the file (its building copy and that copy's journal) goes at
// the next open, once its process no longer runs; what might still be in use stays.

#include "store_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace store_test {
namespace {

using namespace platform::store;
namespace fs = std::filesystem;

// The number of a process that has ended and been reaped.
pid_t EndedProcess() {
    pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

void Age(const fs::path& file, std::chrono::seconds age) {
    const auto when = fs::file_time_type::clock::now() - age;
    fs::last_write_time(file, when);
}

class LeftoverTest : public ::testing::Test {
protected:
    void SetUp() override { platform::text::InstallTurkishLocale(); }

    fs::path Plant(const std::string& name, std::chrono::seconds age) {
        fs::path file = folder.path() / name;
        tavlo::test::WriteText(file, "yarım kalmış");
        Age(file, age);
        return file;
    }

    tavlo::test::TempFolder folder{"tavlo-store"};
};

TEST_F(LeftoverTest, ADeadCreatesFilesGoAtTheNextOpenAndNothingElseDoes) {
    const std::string dead = std::to_string(EndedProcess());
    const std::string alive = std::to_string(getpid());
    const auto old = std::chrono::seconds(300);
    const struct {
        std::string name;
        std::chrono::seconds age;
        bool stays;
    } cases[] = {
        {"Parametre.DAT.yeni-" + dead + "-1", old, false},
        {"Parametre.DAT.yeni-" + dead + "-1-journal", old, false},
        {"Parametre.DAT.yeni-" + dead + "-17", old, false},
        // A create of this very process may be under way; and when a dead process of the same number left it,
        // the create takes the next name.
        {"Parametre.DAT.yeni-" + alive + "-1", old, true},
        // Just written: on a shared folder another computer may be creating it.
        {"Parametre.DAT.yeni-" + dead + "-2", std::chrono::seconds(0), true},
        // Names that only look alike.
        {"Parametre.DAT.yeni-" + dead, old, true},
        {"Parametre.DAT.yeni-" + dead + "-1-journal.bak", old, true},
        {"Parametre.DAT.yeni-x" + dead + "-1", old, true},
        {"Parametre.DAT.yeni-" + dead + "-1x", old, true},
        {"Başka.DAT.yeni-" + dead + "-1", old, true},
        {"XParametre.DAT.yeni-" + dead + "-1", old, true},
    };
    for (const auto& c : cases) {
        Plant(c.name, c.age);
    }
    const std::string path = folder / "Parametre.DAT";
    ParamFile opened(path);
    ASSERT_EQ(opened.file.OpenFile(), kLevelBenign) << opened.file.ErrorText();
    EXPECT_TRUE(opened.errors.messages.empty());
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(folder.path() / c.name), c.stays) << c.name;
    }
    opened.file.CloseFile();
}

} // namespace
} // namespace store_test
