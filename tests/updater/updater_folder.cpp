/*
 * Gives each updater test a temporary folder that is the current folder and the program folder,
 * with its own parameter file path, deployment owner, updater archive folder and freshly built
 * file managers; TearDown kills the managers before leaving the folder.
 */
#include "updater_folder.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "support/parameter_record.h"

#include <filesystem>

void UpdaterFolderTest::SetUp() {
    inFolder_.emplace(folder_.path());
    ClearGlobals();
    Glo.AppPath = Root();
    Glo.ParametreFile = platform::os::JoinPath(Glo.AppPath, "Parametre.DAT");
    platform::settings::Deployment().ownerName = "guncelleme-testi";
    // Managers are killed before being built, so none remain from a test that ran earlier.
    KillFileManagers();
    BuildFileManagers();
    folder_.MakeFolders({"OrvakUpdate/Archive"});
}

void UpdaterFolderTest::TearDown() {
    KillFileManagers();
    inFolder_.reset();
}

bool UpdaterFolderTest::Exists(std::string_view relative) const {
    return std::filesystem::exists(Path(relative));
}

void UpdaterFolderTest::SetParameter(std::string_view name, std::string_view value) const {
    tavlo::test::AddParameterRecord(name, value);
}
