/*
 * Tests ListDirectory, which appends to a queue one DirectoryEntry for each name in a folder that
 * matches a wildcard pattern and passes an attribute filter. Each entry carries an attribute byte,
 * a date, a time, a size and a shortened name. A fixture builds one temporary folder holding
 * folders, plain, read-only and dot-named files, symlinks and a FIFO. List wraps the call with
 * "*.*" as the default pattern. ByName and Names index the results, so no check depends on the
 * order of the listing.
 */
#include "platform/os/directory.h"

#include "platform/clock/clock.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace platform::os;
using tavlo::test::TempFolder;
namespace fs = std::filesystem;

// Keys each entry by its name so that lookups do not depend on listing order. A later entry with
// the same name replaces an earlier one.
std::map<std::string, DirectoryEntry> ByName(const std::vector<DirectoryEntry>& entries) {
    std::map<std::string, DirectoryEntry> byName;
    for (const DirectoryEntry& e : entries) {
        byName[e.NAME] = e;
    }
    return byName;
}

std::set<std::string> Names(const std::vector<DirectoryEntry>& entries) {
    std::set<std::string> names;
    for (const DirectoryEntry& e : entries) {
        names.insert(e.NAME);
    }
    return names;
}

// One folder with an entry of every kind the listing must tell apart.
class ListDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        tavlo::test::MakeFolder(tmp.path() / "FirmA");
        tavlo::test::MakeFolder(tmp.path() / ".hidden_folder");
        tavlo::test::WriteText(tmp.path() / "file.txt", "0123456789");
        tavlo::test::WriteText(tmp.path() / "readonly.dat", "r");
        // Dropping every write bit is what makes this file read-only in the listing, so its
        // attribute differs from file.txt's.
        fs::permissions(tmp.path() / "readonly.dat", fs::perms::owner_read | fs::perms::group_read);
        tavlo::test::WriteText(tmp.path() / ".hidden_file", "h");
        tavlo::test::WriteText(tmp.path() / ".hidden_ro", "h");
        // Combines a dot name, which makes the file hidden, with read-only, so that the filter
        // cases can show one entry matching through two different bits.
        fs::permissions(tmp.path() / ".hidden_ro", fs::perms::owner_read);
        // The link target is relative to the link's own folder, so it resolves to FirmA. The
        // second link names something that never exists, so it dangles.
        fs::create_directory_symlink("FirmA", tmp.path() / "link_to_folder");
        fs::create_symlink("missing", tmp.path() / "dangling");
        ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);
    }

    // Each call starts from a fresh queue because ListDirectory appends to what it is given.
    std::vector<DirectoryEntry> List(std::uint8_t filter, std::string_view pattern = "*.*") {
        std::vector<DirectoryEntry> queue;
        ListDirectory(queue, tmp / std::string(pattern), filter);
        return queue;
    }

    TempFolder tmp;
};

TEST_F(ListDirectoryTest, AttributesOfEachKindOfEntry) {
    auto byName = ByName(List(kAttrFolder | kAttrHidden | kAttrSystem));
    // "." and ".." carry the same value as the dot-named folder. The link to a folder lists like
    // FirmA because the link is followed. The dangling link and the FIFO share one value.
    const std::map<std::string, int> expected = {
        {".", 0x12},
        {"..", 0x12},
        {"FirmA", 0x10},
        {".hidden_folder", 0x12},
        {"file.txt", 0x20},
        {"readonly.dat", 0x21},
        {".hidden_file", 0x22},
        {".hidden_ro", 0x23},
        {"link_to_folder", 0x10},
        {"dangling", 0x04},
        {"fifo", 0x04},
    };
    // Equal counts together with every expected name being present prove that nothing else was
    // listed.
    ASSERT_EQ(byName.size(), expected.size());
    for (const auto& [name, attrib] : expected) {
        ASSERT_TRUE(byName.count(name)) << name;
        EXPECT_EQ(byName[name].ATTRIB, attrib) << name;
    }
}

TEST_F(ListDirectoryTest, FilterListsPlainEntriesAlwaysAndOthersOnASharedBit) {
    const std::set<std::string> plain = {"file.txt", "readonly.dat"};
    struct FilterCase {
        std::uint8_t filter;
        std::set<std::string> extra;
    };
    const FilterCase cases[] = {
        {0x00, {}},
        {kAttrFolder, {".", "..", "FirmA", ".hidden_folder", "link_to_folder"}},
        {kAttrHidden, {".", "..", ".hidden_folder", ".hidden_file", ".hidden_ro"}},
        {kAttrSystem, {"dangling", "fifo"}},
        // The rule looks at every bit of the entry: a hidden file shares read-only or archive with such filters.
        {kAttrReadOnly, {".hidden_ro"}},
        {kAttrArchive, {".hidden_file", ".hidden_ro"}},
        {kAttrFolder | kAttrHidden | kAttrSystem,
         {".", "..", "FirmA", ".hidden_folder", "link_to_folder", ".hidden_file", ".hidden_ro", "dangling", "fifo"}},
    };
    for (const FilterCase& c : cases) {
        // file.txt and readonly.dat appear under every filter, zero included. Every other entry
        // needs at least one bit in common with the filter. For example, the dangling link shows
        // up only when the filter includes kAttrSystem.
        std::set<std::string> expected = plain;
        expected.insert(c.extra.begin(), c.extra.end());
        EXPECT_EQ(Names(List(c.filter)), expected) << "filter " << int(c.filter);
    }
}

TEST_F(ListDirectoryTest, DateTimeAndSizeOfAFileInLocalTime) {
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    when.tm_sec = 5;
    when.tm_isdst = -1;
    // tm_mon counts from zero, so 2 is March. A tm_isdst of -1 lets mktime choose daylight saving,
    // which makes the stamp local time. The first timespec is the access time and the second the
    // modification time, whose 730000000 ns fraction is dropped rather than rounding 5.73 s up to
    // 6.
    struct timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 730000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (tmp / "file.txt").c_str(), times, 0), 0);

    auto byName = ByName(List(0));
    const DirectoryEntry& file = byName.at("file.txt");
    EXPECT_EQ(file.DATE, platform::clock::DayNumber(2024, 3, 5));
    EXPECT_EQ(file.TIME, platform::clock::TimeNumber(9, 7, 5, 0)); // whole seconds: the .73 is dropped
    // Ten is the byte count of "0123456789", written in SetUp.
    EXPECT_EQ(file.SIZE, 10);
    EXPECT_EQ(file.SHORTNAME, "file.txt");
}

TEST_F(ListDirectoryTest, PatternsMatchIgnoringCaseAndPathsMayUseBackslashes) {
    tavlo::test::WriteText(tmp.path() / "NOTES.TXT", "n");
    // "*.txt" matches both file.txt and NOTES.TXT, and an exact name matches in any letter case.
    EXPECT_EQ(Names(List(0, "*.txt")), (std::set<std::string>{"file.txt", "NOTES.TXT"}));
    EXPECT_EQ(Names(List(0, "notes.txt")), (std::set<std::string>{"NOTES.TXT"}));
    EXPECT_EQ(Names(List(kAttrFolder, "firm?")), (std::set<std::string>{"FirmA"}));

    std::vector<DirectoryEntry> queue;
    // A backslash between the folder and the pattern is read as a separator.
    ListDirectory(queue, tmp.path().string() + "\\*.TXT", 0);
    EXPECT_EQ(Names(queue), (std::set<std::string>{"file.txt", "NOTES.TXT"}));
}

TEST_F(ListDirectoryTest, AListingWithoutAFolderPartListsTheCurrentFolder) {
    // Switches the current folder for this scope. The object's destructor switches it back.
    tavlo::test::CurrentFolderChange here(tmp.path());
    std::vector<DirectoryEntry> queue;
    ListDirectory(queue, "*.dat", 0);
    EXPECT_EQ(Names(queue), (std::set<std::string>{"readonly.dat"}));
}

TEST(ListDirectory, AppendsToTheQueueAndListsNothingForMissingFoldersOrEmptyPatterns) {
    TempFolder tmp;
    tavlo::test::WriteText(tmp.path() / "a.txt", "a");
    // The queue starts with one entry so the test can see that listings append and leave earlier
    // entries untouched.
    std::vector<DirectoryEntry> queue(1);
    queue[0].NAME = "kept";
    ListDirectory(queue, tmp / "missing/*.*", kAttrFolder);
    // A plain file used as a folder lists nothing.
    ListDirectory(queue, tmp / "a.txt/*.*", kAttrFolder);
    // A path that ends in a slash has an empty pattern, which lists nothing even with the folder
    // filter.
    ListDirectory(queue, tmp.path().string() + "/", kAttrFolder);
    ASSERT_EQ(queue.size(), 1u);
    ListDirectory(queue, tmp / "*.*", 0);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].NAME, "kept");
    EXPECT_EQ(queue[1].NAME, "a.txt");
}

TEST(ListDirectory, UnreadableFolderListsNothing) {
    TempFolder tmp;
    fs::path locked = tmp.path() / "locked";
    tavlo::test::MakeFolder(locked / "inside");
    fs::permissions(locked, fs::perms::none);
    // If opendir still succeeds, this process ignores permissions, so the test cannot make the
    // folder unreadable and skips.
    if (DIR* probe = ::opendir(locked.c_str())) {
        ::closedir(probe);
        GTEST_SKIP() << "this user reads folders without read permission (root)";
    }
    std::vector<DirectoryEntry> queue;
    ListDirectory(queue, (locked / "*.*").string(), kAttrFolder);
    EXPECT_TRUE(queue.empty());
}

TEST(ListDirectory, ShortNameIsTheLongNameCutToTwelveCharacters) {
    TempFolder tmp;
    const std::string turkish = "ÇalışmaDosyası.txt";
    tavlo::test::WriteText(tmp.path() / "a_very_long_file_name.txt", "x");
    tavlo::test::WriteText(tmp.path() / turkish, "x");
    auto byName = ByName([&] {
        std::vector<DirectoryEntry> queue;
        ListDirectory(queue, tmp / "*.*", 0);
        return queue;
    }());
    EXPECT_EQ(byName.at("a_very_long_file_name.txt").SHORTNAME, "a_very_long_");
    // The cut counts characters, not bytes. "ÇalışmaDosya" is twelve characters, but its UTF-8
    // form takes more than twelve bytes.
    EXPECT_EQ(byName.at(turkish).SHORTNAME, "ÇalışmaDosya");
}

TEST(ListDirectory, SizeKeepsTheLow32Bits) {
    TempFolder tmp;
    fs::path big = tmp.path() / "big.bin";
    tavlo::test::WriteText(big, "");
    std::error_code error;
    // The size is 2^32 + 5 = 4294967301 bytes. Keeping only the low 32 bits leaves 5.
    fs::resize_file(big, (std::uintmax_t(1) << 32) + 5, error); // sparse: no real space used
    if (error) {
        GTEST_SKIP() << "the temporary file system cannot hold a 4 GiB sparse file";
    }
    std::vector<DirectoryEntry> queue;
    ListDirectory(queue, tmp / "big.bin", 0);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].SIZE, 5);
}

} // namespace
