#pragma once

#include "platform/zip/winzip_aes.h"
#include "platform/zip/zip_entries.h"
#include "platform/zip/zip_file_writer.h"
#include "platform/zip/zip_progress.h"
#include "platform/zip/zip_run.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

namespace platform::zip {

// One archive written once for a whole backup, however many folders it takes: every run adds its folder to the
// same temporary file beside the archive ("<archive>.part"), each folder read back from the disk before the run
// ends, and Finish gives the file the archive's name. A backup therefore needs room for its new archive beside
// the previous one, nothing more, and the previous archive keeps its name until the new one is whole.
class ArchiveBuild {
public:
    // archive: the path in the system's form.
    explicit ArchiveBuild(std::string archive);
    // An unfinished build leaves nothing behind.
    ~ArchiveBuild();
    ArchiveBuild(const ArchiveBuild&) = delete;
    ArchiveBuild& operator=(const ArchiveBuild&) = delete;

    // Adds the job's folder (job.archive is not looked at). A run that fails leaves nothing of its folder in the
    // archive: what it wrote is cut off again, so the folders before it and after it are not harmed.
    bool AddFolder(const ZipJob& job, RunProgress& progress, RunFailure& failure);

    // True once a run found the disk full or read-only, or the archive could not be created at all: the runs
    // after it would only fail the same way.
    bool DiskGaveOut() const { return diskGaveOut_; }
    // True when no run has added anything.
    bool Empty() const { return writer_.Entries().empty(); }
    const std::string& Archive() const { return archive_; }

    // Writes the directory with the archive comment of the last run that landed, reads the directory back,
    // calls beforeRename (where the copies of the previous archive are made) and renames the file to the
    // archive. An empty build finishes at once: no file, no call, the previous archive left as it is.
    bool Finish(const std::function<void()>& beforeRename, RunFailure& failure);

private:
    bool Start(RunFailure& failure);
    bool WriteEntries(const ZipJob& job, const std::vector<ZipEntry>& entries, RunProgress& progress,
                      RunFailure& failure);
    bool StreamLarge(const ZipJob& job, const ZipEntry& entry, RunProgress& progress, RunFailure& failure);
    void Discard();

    std::string archive_;
    std::string partial_;
    ZipFileWriter writer_;
    std::string comment_;
    std::string password_;
    std::unique_ptr<AesPassword> aes_;
    std::unordered_set<std::string> names_;
    bool diskGaveOut_ = false;
};

} // namespace platform::zip
