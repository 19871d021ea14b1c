#pragma once

#include "app/program_ini_manager.h"
#include "app/start_stop_trace.h"
#include "platform/settings/deployment.h"
#include "platform/store/error_manager.h"

#include <functional>

namespace app {

// Clears every global when built and frees FilesQueue when destroyed, the first and last steps of the
// program's life.
class ClearedGlobals {
public:
    ClearedGlobals();
    ~ClearedGlobals();
    ClearedGlobals(const ClearedGlobals&) = delete;
    ClearedGlobals& operator=(const ClearedGlobals&) = delete;
};

// The program's global objects, built in this order before ProgramMain and destroyed in the reverse order
// after it. The system and file utilities of this platform are plain functions that need no set-up.
class ProgramGlobals {
public:
    ProgramGlobals();
    ~ProgramGlobals();
    ProgramGlobals(const ProgramGlobals&) = delete;
    ProgramGlobals& operator=(const ProgramGlobals&) = delete;

private:
    ClearedGlobals cleared_;
    StartStopTrace trace_;
    platform::store::ErrorManager& errors_;
    ProgramIniManager settings_; // installed as the global settings manager while it lives
};

// The main window's run: answers false when the window refused to open because another copy runs.
using RunMain = std::function<bool()>;

// The program's main code: opens the settings file, builds the first thread's file managers, installs the
// Turkish locale, runs the main window (runMain) and, when it returns, stores the preserved globals and
// closes the settings file. When another copy runs, nothing is stored and the settings file is left as it
// was. Answers the exit status, 0 either way.
int ProgramMain(const RunMain& runMain);

// The deployment settings of the program folder (or of TAVLO_DEPLOYMENT), loaded once for the whole run.
platform::settings::LoadResult LoadProgramDeployment();

// The whole life of the program around ProgramMain: the global objects, then the deployment settings as
// loaded (a missing or unsafe deployment file is shown and ends the program with status 2 before any file
// opens), then ProgramMain, then the global objects' destruction. Answers the exit status.
int RunProgram(const RunMain& runMain, const platform::settings::LoadResult& deployment);
// The same, loading the deployment settings first.
int RunProgram(const RunMain& runMain);

// Starts deriving the parameter file's key from the loaded deployment's owner name, before the window layer
// starts, so that the two overlap. A deployment that did not load is passed over here: RunProgram reports it.
void StartParameterFileKey(const platform::settings::LoadResult& deployment);

inline constexpr int kDeploymentFailureStatus = 2;

} // namespace app
