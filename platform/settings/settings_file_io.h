#pragma once

// Internal to the settings layer: whole-file reads and safe replacement of small text files.

#include <optional>
#include <string>

namespace platform::settings::detail {

// The file's bytes, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// False for a file marked read-only or in a folder marked read-only. The read-only marks count
// even for a user whom the system would let write anyway, as a read-only settings file does elsewhere.
bool CanWrite(const std::string& path);

// Writes the bytes to a temporary file beside the target and renames it over the target, so that a crash
// leaves the old file or the new one, never half of one. The target's permissions are kept.
bool ReplaceFile(const std::string& path, const std::string& bytes);

} // namespace platform::settings::detail
