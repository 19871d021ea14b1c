// What a killed run left of the updater's own work goes at the next run, and nothing else does.

#include "updater/updater_leftovers.h"
#include "updater_folder.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class UpdaterLeftoversTest : public UpdaterFolderTest {
protected:
    void RemoveLeftovers() {
        updater::RemoveUpdaterLeftovers(Root(), Path("OrvakUpdate"), Path("OrvakUpdate/Archive"));
    }
};

TEST_F(UpdaterLeftoversTest, PartialAndStagedFilesGoOnlyTheirs) {
    tavlo::test::TempFolder outside("tavlo-leftovers-outside");
    outside.WriteFile("hedef.txt", "dokunulmaz");
    Write("OrvakUpdate/A.DAT", "bekleyen");
    Write("OrvakUpdate/.B.DAT.part", "yarım");
    fs::create_symlink(outside / "hedef.txt", Path("OrvakUpdate/.C.DAT.part"));
    fs::create_symlink(outside / "yok.txt", Path("OrvakUpdate/.D.DAT.part"));
    Write("OrvakUpdate/.gizli", "kullanıcının");
    Write("A.DAT", "eski");
    Write("A.DAT.tavlo-Ab12Cd", "yarım kopya");
    Write("OrvakUpdate/Archive/A.DAT.tavlo-xY34zW", "yarım arşiv");
    // Not the staging's form, or for a file that does not wait to be installed: they stay.
    Write("A.DAT.tavlo-Ab12C", "başka");
    Write("E.DAT.tavlo-Ab12Cd", "başka");
    Write("a.dat.tavlo-Ab12Cd", "başka");
    RemoveLeftovers();
    for (const char* gone : {"OrvakUpdate/.B.DAT.part", "OrvakUpdate/.C.DAT.part", "OrvakUpdate/.D.DAT.part",
                             "A.DAT.tavlo-Ab12Cd", "OrvakUpdate/Archive/A.DAT.tavlo-xY34zW"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(Path(gone)))) << gone;
    }
    for (const char* kept : {"OrvakUpdate/A.DAT", "OrvakUpdate/.gizli", "A.DAT", "A.DAT.tavlo-Ab12C",
                             "E.DAT.tavlo-Ab12Cd", "a.dat.tavlo-Ab12Cd"}) {
        EXPECT_TRUE(Exists(kept)) << kept;
    }
    EXPECT_EQ(tavlo::test::ReadText(outside / "hedef.txt"), "dokunulmaz");
}

} // namespace
