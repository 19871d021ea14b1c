#include "maintenance/rotate_backups.h"

#include "parameter_fixture.h"

#include "core/data/parameter_names.h"
#include "support/small_file_system.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using maintenance::BackupCopyCount;
using maintenance::BackupCopyPath;
using maintenance::RotateBackups;
using tavlo::test::ReadText;
using tavlo::test::TempFolder;
using tavlo::test::WriteText;
namespace fs = std::filesystem;

TEST(BackupCopyCount, LowEightBitsOfTheNumberAndFiveOutsideOneToFifty) {
    const struct {
        const char* text;
        int count;
    } cases[] = {
        {"", 5},     {"0", 5},     {"51", 5},     {"256", 5},
        {"300", 44}, {"1", 1},     {"50", 50},    {"7", 7},
        {" 12", 12}, {"12.9", 12}, {"3 adet", 3}, {"abc", 5},
        {"-1", 5},   {"-250", 6},  {"257", 1},    {"99999999999999999999999", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupCopyCount(c.text), c.count) << '"' << c.text << '"';
}

TEST(BackupCopyPath, NumberGoesBeforeTheLastFourCharacters) {
    const struct {
        const char* file;
        int k;
        const char* target;
        const char* copy;
    } cases[] = {
        {R"(C:\Arsiv\yedek_ABC.zip)", 2, "", R"(C:\Arsiv\yedek_ABC_ydk2.zip)"},
        {R"(C:\Arsiv\yedek_ABC.zip)", 50, "", R"(C:\Arsiv\yedek_ABC_ydk50.zip)"},
        // The split is by count, not at the dot.
        {R"(C:\d\notes.md)", 1, "", R"(C:\d\note_ydk1s.md)"},
        {"/p/lib.dll", 3, "", "/p/lib_ydk3.dll"},
        // Characters, not bytes: the Turkish letters of the extension stay whole.
        {"/y/kayıt.şğü", 1, "", "/y/kayıt_ydk1.şğü"},
        {"/y/Şirket Ö.zip", 4, "", "/y/Şirket Ö_ydk4.zip"},
        // With a target folder only the name part of the copy is kept.
        {R"(C:\p\lib.dll)", 2, R"(A\)", R"(A\lib_ydk2.dll)"},
        {"/p/lib.dll", 1, "/arch/", "/arch/lib_ydk1.dll"},
        {"/p/lib.dll", 1, "/arch", "/arch/lib_ydk1.dll"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupCopyPath(c.file, c.k, c.target), c.copy) << c.file << " " << c.k << " " << c.target;
}

class RotateBackupsTest : public ParameterTest {
protected:
    void SetCopies(const std::string& value) {
        Seed({{std::string(parameter_names::YedekAdedi), "", "", {}, {}, value, ""}});
    }
    std::string Copy(const std::string& file, int k, const std::string& target = "") const {
        return BackupCopyPath(file, k, target);
    }
    // The contents of copies 1 to last (empty text for a missing copy).
    std::vector<std::string> Copies(const std::string& file, int last, const std::string& target = "") const {
        std::vector<std::string> contents;
        for (int k = 1; k <= last; ++k)
            contents.push_back(fs::exists(Copy(file, k, target)) ? ReadText(Copy(file, k, target)) : "");
        return contents;
    }

    TempFolder archives{"tavlo-archives"};
};

TEST_F(RotateBackupsTest, EachRunShiftsTheCopiesUpAndDropsTheOldestBeyondTheCount) {
    SetCopies("3");
    const std::string file = archives / "yedek_ABC.zip";
    for (int run = 1; run <= 5; ++run) {
        WriteText(file, "run " + std::to_string(run));
        RotateBackups(file, "");
        EXPECT_FALSE(fs::exists(file)) << run;
    }
    EXPECT_EQ(Copies(file, 4), (std::vector<std::string>{"run 5", "run 4", "run 3", ""}));
    // Nothing but the three copies is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(archives.path()), fs::directory_iterator()), 3);
}

TEST_F(RotateBackupsTest, FirstRunsWithFewCopiesAndNoFileAtAll) {
    SetCopies("");
    const std::string file = archives / "yedek_2024.zip";
    RotateBackups(file, ""); // nothing exists yet: nothing happens
    EXPECT_TRUE(fs::is_empty(archives.path()));

    WriteText(file, "first");
    RotateBackups(file, "");
    WriteText(file, "second");
    RotateBackups(file, "");
    EXPECT_EQ(Copies(file, 3), (std::vector<std::string>{"second", "first", ""}));
}

// A backup whose archive could not be written (a full disk) leaves the file missing and its copies moved up
// once; the backups after it, failing too, must not push the copies on until the oldest are gone.
TEST_F(RotateBackupsTest, MissingFileLeavesTheCopiesWhereTheyAre) {
    SetCopies("3");
    const std::string file = archives / "yedek_ABC.zip";
    WriteText(Copy(file, 1), "one");
    WriteText(Copy(file, 2), "two");
    WriteText(Copy(file, 3), "three");
    for (int run = 1; run <= 4; ++run)
        RotateBackups(file, "");
    EXPECT_EQ(Copies(file, 4), (std::vector<std::string>{"one", "two", "three", ""}));
    EXPECT_FALSE(fs::exists(file));

    // A folder under the file's name is no file to keep either.
    fs::create_directory(file);
    RotateBackups(file, "");
    EXPECT_EQ(Copies(file, 4), (std::vector<std::string>{"one", "two", "three", ""}));
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(RotateBackupsTest, CountOfOneKeepsOnlyTheLastVersion) {
    SetCopies("1");
    const std::string file = archives / "yedek_ABC.zip";
    for (const char* version : {"old", "new"}) {
        WriteText(file, version);
        RotateBackups(file, "");
    }
    EXPECT_EQ(Copies(file, 2), (std::vector<std::string>{"new", ""}));
}

TEST_F(RotateBackupsTest, ThreeHundredKeepsFortyFourAndLeavesHigherCopiesAlone) {
    SetCopies("300");
    const std::string file = archives / "yedek_X.zip";
    for (int k = 1; k <= 45; ++k)
        WriteText(Copy(file, k), "copy " + std::to_string(k));
    WriteText(file, "current");
    RotateBackups(file, "");
    EXPECT_EQ(ReadText(Copy(file, 1)), "current");
    EXPECT_EQ(ReadText(Copy(file, 2)), "copy 1");
    EXPECT_EQ(ReadText(Copy(file, 44)), "copy 43"); // copy 44 was deleted, 43 took its place
    EXPECT_EQ(ReadText(Copy(file, 45)), "copy 45");
}

TEST_F(RotateBackupsTest, GapInTheCopiesIsCarriedUpAsAGap) {
    SetCopies("4");
    const std::string file = archives / "yedek_G.zip";
    WriteText(Copy(file, 1), "one");
    WriteText(Copy(file, 3), "three");
    WriteText(file, "now");
    RotateBackups(file, "");
    EXPECT_EQ(Copies(file, 4), (std::vector<std::string>{"now", "one", "", "three"}));
}

TEST_F(RotateBackupsTest, TargetFolderReceivesTheFileAndKeepsTheCopies) {
    SetCopies("");
    TempFolder installed{"tavlo-prg"};
    const std::string archive = archives / ""; // ends with the separator, as the updater passes it
    const std::string file = installed / "lib.dll";
    for (const char* version : {"v1", "v2"}) {
        WriteText(file, version);
        RotateBackups(file, archive);
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(archives / "lib_ydk1.dll"), "v2");
    EXPECT_EQ(ReadText(archives / "lib_ydk2.dll"), "v1");
    // Nothing is left beside the file itself.
    EXPECT_TRUE(fs::is_empty(installed.path()));
}

TEST_F(RotateBackupsTest, ExtensionOfOtherLengthSplitsByCount) {
    SetCopies("2");
    const std::string file = archives / "notes.md";
    WriteText(file, "text");
    RotateBackups(file, "");
    EXPECT_EQ(ReadText(archives / "note_ydk1s.md"), "text");
}

// On a disk that takes no more writes: a full one still renames, so the copies move up as ever; on a
// read-only one nothing can be renamed or deleted, and every copy stays where it was, the oldest included.
TEST_F(RotateBackupsTest, DiskThatTakesNoMoreWrites) {
    const fs::path disk = archives.path();
    TAVLO_SKIP_WITHOUT_SMALL_FILE_SYSTEMS(disk);
    SetCopies("3");
    const std::string file = archives / "yedek_ABC.zip";
    const struct {
        const char* what;
        bool readOnly;
        std::vector<std::string> after; // the file, then copies 1 to 4
    } cases[] = {
        {"full", false, {"", "now", "one", "two", ""}},
        {"read-only", true, {"now", "one", "two", "three", ""}},
    };
    for (const auto& c : cases) {
        const tavlo::test::ChildAnswer answer = tavlo::test::OnSmallFileSystem(disk, [&] {
            WriteText(file, "now");
            const std::vector<std::string> copies{"one", "two", "three"};
            for (std::size_t k = 0; k < copies.size(); ++k)
                WriteText(Copy(file, static_cast<int>(k) + 1), copies[k]);
            if (c.readOnly) {
                if (std::string problem = tavlo::test::RemountReadOnly(disk); !problem.empty())
                    return problem;
            } else {
                tavlo::test::FillUp(disk);
            }
            RotateBackups(file, "");
            std::string out = fs::exists(file) ? ReadText(file) : "";
            for (const std::string& copy : Copies(file, 4))
                out += "|" + copy;
            return out;
        });
        ASSERT_TRUE(answer.ran) << answer.text;
        std::string expected = c.after[0];
        for (std::size_t k = 1; k < c.after.size(); ++k)
            expected += "|" + c.after[k];
        EXPECT_EQ(answer.text, expected) << c.what;
    }
}

} // namespace
