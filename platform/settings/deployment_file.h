#pragma once

// Internal to the settings layer: reading a file that holds secrets, refused unless only its owner can read it.

#include <string>

namespace platform::settings::detail {

struct DeploymentFile {
    enum class Status { Read, Missing, Unreadable, OpenToOthers, OwnedByOther };
    Status status = Status::Missing;
    std::string bytes; // the file's text (UTF-8) when read
};

// Checks the permissions and the owner on the opened file itself, so that the file checked is the file read:
// only a file of this process's user, or of the system administrator, holds this user's settings.
DeploymentFile ReadPrivateFile(const std::string& path);

} // namespace platform::settings::detail
