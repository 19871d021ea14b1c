#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::os {

// Paths given to these operations may be written with "\" or with the platform's separator (see ToNative).

// Outcome of a file operation: on failure the system's error number and its text, which the windows show
// to the user ("<number> <text>").
struct FileResult {
    bool ok = false;
    int errorNumber = 0;
    std::string errorText;
};

// Name and extension without the folder ("C:\d\notes.md" -> "notes.md").
std::string NamePart(std::string_view path);
// The name part without its extension ("notes.md" -> "notes"; "archive" -> "archive").
std::string BaseName(std::string_view path);
// The extension with its dot (".md"), empty when the name part has no dot. A name that begins with its only
// dot (".profile") has no extension.
std::string Extension(std::string_view path);

// Size in bytes of a file; 0 for a missing file or a folder.
std::int64_t FileSize(std::string_view path);

bool PathExists(std::string_view path);   // a file or a folder of that name
bool FileExists(std::string_view path);   // something that is not a folder
bool FolderExists(std::string_view path); // a folder (a link to one counts)

// Copies a file onto target, replacing a file already there. The copy is written beside the target under a
// temporary name and renamed over it only when complete, so a failed copy never leaves a half-written or
// missing target. Permissions and the modification time go with the copy.
FileResult CopyFile(std::string_view source, std::string_view target);

// Renames a file or folder; fails when the new name exists already or the old one is missing.
FileResult RenameFile(std::string_view oldPath, std::string_view newPath);

// Moves source onto target: when overwrite is false an existing target makes it fail. The target is
// replaced in one step (a rename within the file system, else a complete copy renamed over it), so it is
// never lost when the move fails. Succeeds only when the target holds the source's contents and the source
// is gone.
FileResult MoveFile(std::string_view source, std::string_view target, bool overwrite);

// Removes a file. A file that is already missing counts as removed.
FileResult RemoveFile(std::string_view path);

// Creates one folder (its parent must exist); fails when anything of that name exists.
FileResult CreateFolder(std::string_view path);

} // namespace platform::os
