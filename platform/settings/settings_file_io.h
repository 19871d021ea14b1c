#pragma once

// Internal to the settings layer: whole-file reads and safe replacement of small text files.

#include <cstdint>
#include <optional>
#include <string>

namespace platform::settings::detail {

// A settings file holds a few dozen entries; one beyond this size is no settings file of this program, and
// reading or rewriting it at every window's open and close would hold the program for seconds.
inline constexpr std::uint64_t kMaxSettingsFileBytes = 256 * 1024;

// The file's bytes, or nothing when it is missing, cannot be read, is no regular file (a pipe, a device)
// or is larger than kMaxSettingsFileBytes. It is opened without blocking, so a pipe never holds the reader.
std::optional<std::string> ReadWholeFile(const std::string& path);

// False for a file marked read-only or in a folder marked read-only, and for a name that stands for no
// regular file (a pipe, a device, a folder) or for one larger than kMaxSettingsFileBytes. The read-only marks
// count even for a user whom the system would let write anyway, as a read-only settings file does elsewhere.
// A link, or a file of another user, can be written: the write replaces it (ReplaceFile).
bool CanWrite(const std::string& path);

// Writes the bytes to a temporary file beside the name, "<name>.XXXXXX", and renames it over the name, so that
// a crash leaves the old file or the new one, never half of one. The name's entry in its folder is replaced:
// never is a file written through a link, nor a file of another user; the new file is this user's own. A
// regular file of this user keeps its permissions.
bool ReplaceFile(const std::string& path, const std::string& bytes);

// Removes the temporary files "<name>.XXXXXX" of this user that a write ended before its rename left beside
// the name (a write in progress in another process of this user holds a lock on its own and is left alone).
void RemoveLeftoverTemporaries(const std::string& path);

// Why the settings file cannot serve as one, as a text for the user, or empty when it can (or is missing).
std::string SettingsFileProblem(const std::string& path);

} // namespace platform::settings::detail
