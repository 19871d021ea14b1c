#pragma once

#include "updater/updater_run.h"

namespace platform::ui {
class WindowController;
}

namespace updater {

// Installs every file of the updater folder but those kept out: after one warning that every user must
// leave the programs, each file is verified (executables and libraries, unless the parameter
// DijitalSertifika has a value), the program file it replaces is archived, and the file is put in place.
// A file that cannot be installed gets a monthly log line and a message, waits in the updater folder for
// the next run, and the install goes on with the next one. Answers 0.
int InstallUpdates(UpdaterRun& run, platform::ui::WindowController& window);

// True unless the parameter DijitalSertifika has a value: the signatures of downloaded programs and libraries
// are then verified before they are installed.
bool SignatureCheckInForce();

} // namespace updater
