/*
 * Tests the path-name splitting and file operations of platform::os. NamePart, BaseName and
 * Extension work on strings alone. The size and existence checks, CopyFile, RenameFile, MoveFile,
 * RemoveFile and CreateFolder work on real files. The operations report through a FileResult that
 * holds ok, an errno value and a text. Each fixture test works in its own temporary folder, where
 * At builds paths and Entries lists what is there, so a test can confirm that an operation left no
 * extra file behind.
 */
#include "platform/os/file_utility.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace platform::os;
using tavlo::test::ReadText;
using tavlo::test::TempFolder;
using tavlo::test::WriteText;
namespace fs = std::filesystem;

struct NameCase {
    const char* path;
    const char* namePart;
    const char* baseName;
    const char* extension;
};

TEST(FileUtilityNames, NamePartBaseNameAndExtension) {
    // Both slash and backslash end the folder part, and only the last dot starts the extension. A
    // name that starts with a dot has no extension, and a dot in a folder name does not count. For
    // example, "/p/a.b.c" gives the base "a.b" and the extension ".c".
    const NameCase cases[] = {
        {R"(C:\d\notes.md)", "notes.md", "notes", ".md"},
        {"/p/lib.dll", "lib.dll", "lib", ".dll"},
        {"TAVLO.EXE", "TAVLO.EXE", "TAVLO", ".EXE"},
        {"archive", "archive", "archive", ""},
        {"/p/.profile", ".profile", ".profile", ""},
        {"/p/a.b.c", "a.b.c", "a.b", ".c"},
        {"/p.d/file", "file", "file", ""},
        {"/p/dir/", "", "", ""},
        {"", "", "", ""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(NamePart(c.path), c.namePart) << c.path;
        EXPECT_EQ(BaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(Extension(c.path), c.extension) << c.path;
    }
}

class FileUtilityTest : public ::testing::Test {
protected:
    std::string At(std::string_view name) const { return tmp / name; }
    // Nothing but the named entries lies in the folder: no temporary copy was left behind.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(tmp.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    TempFolder tmp;
};

TEST_F(FileUtilityTest, SizeAndExistence) {
    WriteText(At("ten"), "0123456789");
    tavlo::test::MakeFolder(At("folder"));
    EXPECT_EQ(FileSize(At("ten")), 10);
    // A missing path and a folder both report size zero, so a zero size alone does not prove that
    // a file exists.
    EXPECT_EQ(FileSize(At("missing")), 0);
    EXPECT_EQ(FileSize(At("folder")), 0);
    EXPECT_TRUE(PathExists(At("ten")) && FileExists(At("ten")) && !FolderExists(At("ten")));
    EXPECT_TRUE(PathExists(At("folder")) && !FileExists(At("folder")) && FolderExists(At("folder")));
    EXPECT_FALSE(PathExists(At("missing")) || FileExists(At("missing")) || FolderExists(At("missing")));
    // The system's own path form reaches the same file.
    EXPECT_TRUE(FileExists(tmp.path().string() + "\\ten"));
}

TEST_F(FileUtilityTest, CopyReplacesTheTargetAndKeepsTimeAndPermissions) {
    WriteText(At("src"), "new contents");
    ::chmod(At("src").c_str(), 0640);
    // Sets both the access and the modification time to 1000000000 s after the epoch, the value
    // the copy must carry over.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, At("src").c_str(), times, 0), 0);
    WriteText(At("dst"), "old");

    FileResult result = CopyFile(At("src"), At("dst"));
    ASSERT_TRUE(result.ok) << result.errorText;
    EXPECT_EQ(ReadText(At("dst")), "new contents");
    EXPECT_EQ(ReadText(At("src")), "new contents");
    struct stat st {};
    ASSERT_EQ(::stat(At("dst").c_str(), &st), 0);
    // Only the permission bits are compared, because st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_mtime, 1000000000);
    // Only src and dst remain, so any temporary file the copy used is gone.
    EXPECT_EQ(Entries(), (std::set<std::string>{"src", "dst"}));
}

TEST_F(FileUtilityTest, FailedCopyLeavesTheTargetAsItWas) {
    WriteText(At("dst"), "precious");
    FileResult missing = CopyFile(At("missing"), At("dst"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.errorNumber, ENOENT);
    EXPECT_FALSE(missing.errorText.empty());
    tavlo::test::MakeFolder(At("folder"));
    // Copying a folder fails with EISDIR. Neither failed copy touches dst.
    EXPECT_EQ(CopyFile(At("folder"), At("dst")).errorNumber, EISDIR);
    EXPECT_EQ(ReadText(At("dst")), "precious");
    EXPECT_EQ(Entries(), (std::set<std::string>{"dst", "folder"}));

    WriteText(At("src"), "x");
    // The copy does not create a missing target folder, so it fails with ENOENT.
    EXPECT_EQ(CopyFile(At("src"), At("no/such/folder/dst")).errorNumber, ENOENT);
}

TEST_F(FileUtilityTest, RenameNeverReplacesAnExistingName) {
    WriteText(At("a"), "A");
    WriteText(At("b"), "B");
    // Unlike a plain rename(2), RenameFile refuses an existing target with EEXIST, and both files
    // keep their contents.
    FileResult clash = RenameFile(At("a"), At("b"));
    EXPECT_FALSE(clash.ok);
    EXPECT_EQ(clash.errorNumber, EEXIST);
    EXPECT_EQ(ReadText(At("a")), "A");
    EXPECT_EQ(ReadText(At("b")), "B");

    EXPECT_TRUE(RenameFile(At("a"), At("c")).ok);
    EXPECT_EQ(ReadText(At("c")), "A");
    EXPECT_FALSE(PathExists(At("a")));
    // a was already renamed away, so a second rename finds no source and fails with ENOENT.
    EXPECT_EQ(RenameFile(At("a"), At("d")).errorNumber, ENOENT);

    tavlo::test::MakeFolder(At("folder"));
    EXPECT_TRUE(RenameFile(At("folder"), At("folder2")).ok);
    EXPECT_TRUE(FolderExists(At("folder2")));
}

TEST_F(FileUtilityTest, MoveReplacesOnlyWhenAllowed) {
    WriteText(At("download"), "new");
    WriteText(At("local"), "old");
    // The third argument allows replacing the target. With false, the move fails with EEXIST and
    // touches neither file.
    FileResult refused = MoveFile(At("download"), At("local"), false);
    EXPECT_EQ(refused.errorNumber, EEXIST);
    EXPECT_EQ(ReadText(At("local")), "old");
    EXPECT_EQ(ReadText(At("download")), "new");

    FileResult moved = MoveFile(At("download"), At("local"), true);
    ASSERT_TRUE(moved.ok) << moved.errorText;
    EXPECT_EQ(ReadText(At("local")), "new");
    EXPECT_FALSE(PathExists(At("download")));

    // A failed move still leaves the target as it was, even with replacing allowed.
    EXPECT_EQ(MoveFile(At("download"), At("local"), true).errorNumber, ENOENT);
    EXPECT_EQ(ReadText(At("local")), "new");
}

TEST_F(FileUtilityTest, MoveAcrossFileSystemsCopiesThenRemovesTheSource) {
    // Another file system than the temporary folder's, when this machine has one that is writable.
    std::error_code error;
    // Different st_dev values show that the two paths lie on different file systems. A plain
    // rename cannot move a file between them, so MoveFile must copy the file and then remove the
    // source.
    fs::path other = "/dev/shm";
    struct stat here {
    }, there{};
    if (!fs::is_directory(other, error) || ::stat(other.c_str(), &there) != 0 ||
        ::stat(tmp.path().c_str(), &here) != 0 || here.st_dev == there.st_dev || ::access(other.c_str(), W_OK) != 0) {
        GTEST_SKIP() << "no second writable file system";
    }
    // The process id keeps this name apart from other runs that share the same folder.
    fs::path source = other / ("tavlo-move-" + std::to_string(::getpid()));
    WriteText(source, "across");
    WriteText(At("target"), "old");
    FileResult moved = MoveFile(source.string(), At("target"), true);
    EXPECT_TRUE(moved.ok) << moved.errorText;
    EXPECT_EQ(ReadText(At("target")), "across");
    EXPECT_FALSE(fs::exists(source));
    fs::remove(source, error);

    WriteText(source, "again");
    EXPECT_EQ(MoveFile(source.string(), At("target"), false).errorNumber, EEXIST);
    EXPECT_EQ(ReadText(At("target")), "across");
    // The refused move left no partial copy next to the target.
    EXPECT_EQ(Entries(), (std::set<std::string>{"target"}));
    fs::remove(source, error);
}

TEST_F(FileUtilityTest, RemoveAndCreateFolder) {
    WriteText(At("f"), "x");
    EXPECT_TRUE(RemoveFile(At("f")).ok);
    EXPECT_FALSE(PathExists(At("f")));
    // Removing a missing file succeeds, so callers need not check first.
    EXPECT_TRUE(RemoveFile(At("f")).ok) << "a missing file counts as removed";

    FileResult created = CreateFolder(At("2025"));
    EXPECT_TRUE(created.ok) << created.errorText;
    EXPECT_TRUE(FolderExists(At("2025")));
    FileResult again = CreateFolder(At("2025"));
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.errorNumber, EEXIST);
    EXPECT_FALSE(again.errorText.empty());
    // CreateFolder makes one level only and fails when the parent folder is missing.
    EXPECT_EQ(CreateFolder(At("no/parent")).errorNumber, ENOENT);
    EXPECT_FALSE(RemoveFile(At("2025")).ok) << "a folder is no file";
}

} // namespace
