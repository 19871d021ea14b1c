#pragma once

#include "platform/os/file_utility.h"

#include <string>
#include <string_view>

namespace platform::os {

// Replacing a file that must never be seen missing or half-written, in the steps a caller can put other
// work between: a complete, flushed copy is staged beside the target, and one rename puts it in place.

// Copies source into a new file beside target (same folder, a temporary name) and flushes it to disk. The
// staged file takes target's permissions when target exists, else source's. On success `staged` names it;
// on failure nothing is left behind.
FileResult StageCopyBeside(std::string_view source, std::string_view target, std::string& staged);

// Renames staged over target in one step and flushes the folder, so the new name survives a power cut.
FileResult PutStagedInPlace(std::string_view staged, std::string_view target);

// Makes target a second name of source (a hard link); where the file system cannot, a complete copy. A file
// already named target is replaced.
FileResult LinkOrCopy(std::string_view source, std::string_view target);

// Appends bytes at the end of a file in one write, creating the file when it is missing. Never writes
// through a link: a path that is a symbolic link, or a file that has another name as well, is refused.
FileResult AppendToFile(std::string_view path, std::string_view bytes);

} // namespace platform::os
