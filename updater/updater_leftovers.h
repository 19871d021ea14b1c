#pragma once

#include <string>

namespace updater {

// Removes what a run that was killed or crashed left of the updater's own work, and nothing else: the
// hidden partial files of downloads in the updater folder (".<name>.part"), and the staged copies
// "<name>.tavlo-XXXXXX" beside the program files and in the archive folder for the names that wait in
// the updater folder to be installed (a staged copy lives only while its download waits there).
void RemoveUpdaterLeftovers(const std::string& localFolder, const std::string& updateFolder,
                            const std::string& archiveFolder);

} // namespace updater
