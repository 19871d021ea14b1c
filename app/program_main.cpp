#include "app/program_main.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/messages/presenter.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/settings/ini_file.h"
#include "platform/signature/signature.h"
#include "platform/store/owner_key.h"
#include "platform/text/locale.h"

namespace app {

namespace {

// Relative on purpose: the settings file is the one of the current folder, not of the program folder.
constexpr const char* kSettingsFile = ".\\tavlo.INI";

bool TellIfNotLoaded(const platform::settings::LoadResult& result) {
    using namespace platform::settings;
    if (!result.ok) {
        platform::messages::Show({"Kurulum Ayarları Hatası",
                                  result.error,
                                  platform::messages::MessageIcon::Exclamation,
                                  {platform::messages::Answer::Ok}});
        return false;
    }
    // Modules and downloaded programs are verified against the deployment's roots from the first check on.
    platform::signature::SetTrustedRoots(Deployment().trustedRoots);
    return true;
}

} // namespace

ClearedGlobals::ClearedGlobals() {
    ClearGlobals();
}

ClearedGlobals::~ClearedGlobals() {
    FilesQueue.clear();
    FilesQueue.shrink_to_fit();
}

ProgramGlobals::ProgramGlobals() : errors_(platform::store::GlobalErrorManager()) {
    platform::settings::SetGlobalIniManager(&settings_);
}

ProgramGlobals::~ProgramGlobals() {
    platform::settings::SetGlobalIniManager(nullptr);
}

int ProgramMain(const RunMain& runMain) {
    // This thread's window bytes, record buffers and file set; the first thread's managers follow below.
    ThreadStartHook();
    platform::settings::IniManager& settings = platform::settings::GlobalIniManager();
    settings.Setup(platform::os::ToNative(kSettingsFile), 0, 0);
    // A pipe, a device or a huge file at the settings file's name is passed over, and the user told why.
    if (const std::string problem = platform::settings::IniFileProblem(platform::os::ToNative(kSettingsFile));
        !problem.empty()) {
        platform::messages::Show({"Ayar Dosyası Uyarısı",
                                  problem,
                                  platform::messages::MessageIcon::Exclamation,
                                  {platform::messages::Answer::Ok}});
    }
    BuildFileManagers();
    WriteKitStartLines();
    // The program icon is every window's default from the Qt application on; this platform's windows take
    // UTF-8, so no character set is chosen.
    platform::text::InstallTurkishLocale();

    const bool ran = runMain();

    if (ran) {
        settings.StorePreserved();
    }
    // The kit's hidden callback window has no counterpart here: the transfer library keeps no thread.
    WriteKitClosingLines();
    if (ran) {
        settings.Shutdown();
    }
    return 0;
}

platform::settings::LoadResult LoadProgramDeployment() {
    using namespace platform::settings;
    return LoadDeployment(DeploymentPath(platform::os::ProgramFolder()));
}

int RunProgram(const RunMain& runMain, const platform::settings::LoadResult& deployment) {
    ProgramGlobals globals;
    if (!TellIfNotLoaded(deployment)) {
        return kDeploymentFailureStatus;
    }
    return ProgramMain(runMain);
}

int RunProgram(const RunMain& runMain) {
    return RunProgram(runMain, LoadProgramDeployment());
}

void StartParameterFileKey(const platform::settings::LoadResult& deployment) {
    if (deployment.ok && !platform::settings::Deployment().ownerName.empty()) {
        platform::store::StartKeyForOwner(platform::settings::Deployment().ownerName);
    }
}

} // namespace app
