#pragma once

#include "platform/zip/zip_progress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::zip {

// Everything one run puts into an archive.
struct ZipJob {
    std::string archive;
    std::string folder;
    std::string prefix;             // entry names begin with it
    std::vector<std::string> masks; // file names to take; empty takes every file
    std::optional<std::string> archiveComment;
    std::optional<std::string> fileComment;
    std::string password; // empty: no encryption
    int level = 6;
    // Larger files are compressed while they are written instead of ahead on the workers.
    std::uint64_t wholeFileLimit = 32u << 20;
};

// Why a run failed. systemError is the system's error number where the archive could not be written (ENOSPC for
// a full disk, EROFS for a read-only one), else 0; file and reason name the file or folder of the data that could
// not be taken up and why, in the system's words, where that was the trouble.
struct RunFailure {
    std::string error;
    int systemError = 0;
    std::string file;
    std::string reason;
};

// Writes the folder's files and sub-folders as a new archive in place of the one at job.archive. The archive is
// written under a temporary name beside it, read back whole, and only then takes its own name, so a run that fails
// or is killed leaves the archive as it was; a folder without files leaves it as it is. False, with the reason in
// error, when anything fails; where the archive could not be written, systemError receives the system's error
// number behind it, else 0.
bool RunZip(const ZipJob& job, RunProgress& progress, std::string& error, int& systemError);

// The name the runs write under before the archive is checked.
std::string PartialArchiveName(const std::string& archive);

// Removes what a killed run left beside the archive.
void RemovePartials(const std::string& archive);

} // namespace platform::zip
