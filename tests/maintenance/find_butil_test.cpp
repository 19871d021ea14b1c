// The search for the maintenance program on real folder trees: the order it looks in, and that it ends
// on trees with folder links that lead back up, very deep trees and the kernel's own folders.

#include "core/data/globals.h"
#include "maintenance/find_butil.h"
#include "platform/os/file_system.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class ButilSearchTest : public testing::Test {
protected:
    void SetUp() override { ClearGlobals(); }

    // Searches the fixture tree; the folders it showed are kept in order.
    bool Search(const std::string& folder) {
        shown.clear();
        return maintenance::FindButil(folder, "BUTIL.EXE", [this](const std::string& f) { shown.push_back(f); });
    }
    void Tool(const std::string& relative) const { tree.WriteFile(relative + "/BUTIL.EXE", "tool"); }
    std::string Path(const std::string& relative) const { return tree / relative; }

    tavlo::test::TempFolder tree{"tavlo-search"};
    std::vector<std::string> shown;
};

TEST_F(ButilSearchTest, FirstFolderInNameOrderWinsDepthFirst) {
    Tool("b");
    Tool("a/x/y");
    tree.MakeFolder("a/w");
    EXPECT_TRUE(Search(tree.path().string()));
    EXPECT_EQ(Glo.BUTIL_Path, Path("a/x/y"));
    EXPECT_EQ(Glo.Info, Path("a/x/y"));
    EXPECT_EQ(shown,
              (std::vector<std::string>{tree.path().string(), Path("a"), Path("a/w"), Path("a/x"), Path("a/x/y")}));
}

// "." sorts first, so a folder's own file is tested before any of its sub-folders is searched.
TEST_F(ButilSearchTest, FolderHoldingTheToolIsTakenBeforeItsSubFolders) {
    Tool("X");
    Tool("X/alt");
    EXPECT_TRUE(Search(Path("X")));
    EXPECT_EQ(Glo.BUTIL_Path, Path("X"));
    EXPECT_EQ(shown, std::vector<std::string>{Path("X")});
}

TEST_F(ButilSearchTest, ToolFolderAlreadySetAnswersAtOnce) {
    Glo.BUTIL_Path = "/eski/klasor";
    EXPECT_TRUE(Search(tree.path().string()));
    EXPECT_EQ(Glo.BUTIL_Path, "/eski/klasor");
    EXPECT_TRUE(shown.empty());
}

TEST_F(ButilSearchTest, NothingFoundLeavesTheToolFolderEmpty) {
    tree.WriteFile("a/butil.exe.bak", "x");
    tree.MakeFolder("b/c");
    EXPECT_FALSE(Search(tree.path().string()));
    EXPECT_EQ(Glo.BUTIL_Path, "");
    EXPECT_FALSE(Search(Path("eksik")));
}

// Links back into the folders being searched would never end; each folder is walked once on the way down,
// while a link to a folder beside the way is followed like any folder.
TEST_F(ButilSearchTest, FolderLinksBackUpAreSkippedAndTheSearchEnds) {
    tree.MakeFolder("a/b");
    tree.MakeFolder("z");
    fs::create_directory_symlink(tree.path(), Path("a/b/yukari"));
    fs::create_directory_symlink(Path("a"), Path("a/b/ust"));
    fs::create_directory_symlink(Path("z"), Path("a/yan"));
    EXPECT_FALSE(Search(tree.path().string()));
    EXPECT_EQ(shown,
              (std::vector<std::string>{tree.path().string(), Path("a"), Path("a/b"), Path("a/yan"), Path("z")}));
    Tool("z");
    EXPECT_TRUE(Search(tree.path().string()));
    EXPECT_EQ(Glo.BUTIL_Path, Path("a/yan"));
}

// A listing path is limited to 259 characters: deeper folders are not searched, and the search ends.
TEST_F(ButilSearchTest, FoldersBeyondTheListingLimitAreNotSearched) {
    std::string deep;
    while (tree.path().string().size() + deep.size() < 300) {
        deep += deep.empty() ? "klasor-0123456789" : "/klasor-0123456789";
    }
    Tool(deep);
    EXPECT_FALSE(Search(tree.path().string()));
    for (const std::string& folder : shown) {
        EXPECT_LE(folder.size() + 4, 259u) << folder;
    }
    EXPECT_FALSE(shown.empty());
}

TEST_F(ButilSearchTest, KernelTreesAreNotSearched) {
    fs::create_directory_symlink("/proc", Path("proc-baglanti"));
    fs::create_directory_symlink("/sys", Path("sys-baglanti"));
    EXPECT_FALSE(Search(tree.path().string()));
    EXPECT_EQ(shown, std::vector<std::string>{tree.path().string()});
    EXPECT_TRUE(platform::os::IsVirtualFileSystem("/proc"));
    EXPECT_TRUE(platform::os::IsVirtualFileSystem("/proc/self"));
    EXPECT_TRUE(platform::os::IsVirtualFileSystem("/dev"));
    EXPECT_TRUE(platform::os::IsVirtualFileSystem("/run/"));
    EXPECT_FALSE(platform::os::IsVirtualFileSystem(tree.path().string()));
    EXPECT_FALSE(platform::os::IsVirtualFileSystem("/"));
    EXPECT_EQ(platform::os::DriveRoot("C:"), "/");
}

} // namespace
