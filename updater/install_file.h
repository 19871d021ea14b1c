#pragma once

#include <functional>
#include <string>

namespace updater {

// One downloaded file and where it goes.
struct InstallJob {
    std::string downloaded;    // the file in the updater folder
    std::string local;         // the program file it replaces (or adds)
    std::string archiveFolder; // where the numbered old copies of the program file lie, ending in "\"
    bool checkSignature = false;
};

enum class InstallOutcome {
    Installed,    // the new file is in place and gone from the updater folder
    NotVerified,  // its signature does not verify: nothing changed, it waits in the updater folder
    NotInstalled, // it could not be put in place: the program file is as it was
    DownloadLeft, // in place, but the updater folder still holds it (the next run installs it again)
};

// Installs one file so that the program file is at every moment either its old or its new version, whole:
// the new file is copied beside the program file and flushed; an executable's signature is verified on that
// copy, the very bytes that are then put in place; the old version is archived with the backup rotation
// while it stays in place (a second name for it goes through the rotation); then one rename puts the copy
// in place. A failure at any step leaves the program file untouched. `archiving` runs just before the old
// version is archived.
InstallOutcome InstallFile(const InstallJob& job, const std::function<void()>& archiving);

} // namespace updater
