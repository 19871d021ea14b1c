#pragma once

// Internal to the store: the few file-system calls the open and create paths need before the engine sees a
// file. One implementation per operating system (disk_file_posix.cpp).

#include <cstdint>
#include <string>

namespace platform::store {

enum class DiskState { Missing, NotRegular, Unreachable, Present };

struct DiskFile {
    DiskState state = DiskState::Missing;
    std::int64_t size = 0;
    std::string error; // the system's text when the file cannot be reached
};

DiskFile InspectFile(const std::string& path);

// Empty when the process may read (and, when asked, write) the file; else the system's text.
std::string AccessProblem(const std::string& path, bool write);

// A failed file-system call: the system's error number (0: none) and its text.
struct DiskError {
    int number = 0;
    std::string text;
};

// The store's answer code for a file-system error number: the causes a user can act on (a full disk, a
// failing disk, a read-only file system) by name, anything else `otherwise`.
int CodeOfDiskError(int number, int otherwise);

// A new empty file that did not exist before; number 0 on success.
DiskError CreateExclusive(const std::string& path);

enum class LinkResult { Linked, Exists, Failed };

// Puts a finished file at `to` only where nothing exists yet, never replacing what another process put
// there meanwhile; `from` stays and is removed by the caller.
LinkResult LinkNoReplace(const std::string& from, const std::string& to, DiskError& error);

void RemoveFile(const std::string& path);

// A name beside path that no other process or thread of this program uses at the same time.
std::string UniqueSiblingName(const std::string& path);

// Removes what a create killed half-way left beside path: the files UniqueSiblingName gave to processes of
// this computer that no longer run, and their journals. A file written in the last minute stays, since
// the folder may be shared with other computers, whose processes this one cannot see. Looks once per path
// and process: later leftovers of a process that dies meanwhile wait for the next start.
void RemoveDeadSiblings(const std::string& path);

} // namespace platform::store
