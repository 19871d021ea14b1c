#pragma once

// Internal to the settings layer: reading a file that holds secrets, refused unless only its owner can read it.

#include <string>

namespace platform::settings::detail {

struct DeploymentFile {
    enum class Status { Read, Missing, Unreadable, OpenToOthers };
    Status status = Status::Missing;
    std::string bytes; // the file's text (UTF-8) when read
};

// Checks the permissions on the opened file itself, so that the file checked is the file read.
DeploymentFile ReadPrivateFile(const std::string& path);

} // namespace platform::settings::detail
