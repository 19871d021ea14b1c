#pragma once

#include "platform/zip/zip_progress.h"
#include "platform/zip/zip_run.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::zip {

// Option bits of a run. The component sets kRunFlag before every run and adds the three "accepted" bits
// itself when it took a password, an archive comment or a file comment.
inline constexpr std::uint32_t kRunFlag = 1;
// The backups ask for sub-folders and for entry names that keep the path below the zipped folder. This
// component always does both, so the two bits are only recorded in the option word.
inline constexpr std::uint32_t kSubfoldersFlag = 0x80000;
inline constexpr std::uint32_t kFolderPathsFlag = 128;
inline constexpr std::uint32_t kPasswordAccepted = 16;
inline constexpr std::uint32_t kArchiveCommentAccepted = 32;
inline constexpr std::uint32_t kFileCommentAccepted = 64;

inline constexpr int kZipOk = 0;
inline constexpr int kZipFailed = 3;

// The zip component of the backups: collects what the next run puts where, then zips a folder into an
// archive. Every file of the folder and of its sub-folders is added at compression level 6, under the entry
// prefix followed by the path below the folder; with a password every entry is encrypted with AES-256. The
// runs of one backup add to the archive that backup builds (SetArchiveBuild), which takes its name once all are
// done; a run of its own writes a new archive that replaces the one of that name once it has been read back
// whole, so a failed run leaves it as it was.
class ArchiveBuild;

// Runs work, which may take long, and returns when it has ended: meanwhile it calls show now and then on the
// calling thread, and once more after the work has ended. A window passes one that keeps it painting.
using WorkRunner = std::function<void(const std::function<void()>& work, const std::function<void()>& show)>;

class ZipWrapper {
public:
    // Takes over the progress display: view is told of the start (both values 0, no file) at once and of
    // the progress while a run works, on the calling thread. nullptr shows nothing. A run works through
    // runner; without one it holds the calling thread, and view hears only of its start and of its end.
    void Init(ZipProgressView* view, WorkRunner runner = {});
    void SetArchiveComment(std::string_view comment);
    void SetFileComment(std::string_view comment);
    void SetFileSpec(std::string_view folder);
    void AddFileSpec(std::string_view mask) { masks_.emplace_back(mask); }
    // What the entry names begin with, "/" between parts: the folders above the zipped one that tell the
    // folders of one archive apart.
    void SetEntryPrefix(std::string_view prefix) { prefix_ = prefix; }
    void SetFlag(std::uint32_t bits) { flags_ |= bits; }
    // Trailing blanks go and at most 64 characters count; a password that is then empty is not taken.
    void SetPassword(std::string_view password);
    // The archive the runs of a backup add to; nullptr (the default) makes each run write an archive of its own.
    void SetArchiveBuild(ArchiveBuild* build) { build_ = build; }

    // Zips folder into archive; kZipOk, or kZipFailed when the folder's files cannot be taken up or the
    // archive cannot be written or does not read back whole (LastError tells why).
    int Zip(std::string_view archive, std::string_view folder);
    // Ends the component's part: the view is forgotten and the lists are freed.
    void Kill();

    std::uint32_t Flags() const { return flags_; }
    const std::string& LastError() const { return failure_.error; }
    // The system's error number behind a run that could not write the archive (ENOSPC for a full disk,
    // EROFS for a read-only one); 0 after a run that did not fail that way.
    int LastSystemError() const { return failure_.systemError; }
    // The file or folder whose data could not be taken up, and why in the system's words; empty otherwise.
    const std::string& LastFailedFile() const { return failure_.file; }
    const std::string& LastFailureReason() const { return failure_.reason; }

private:
    ZipProgressView* view_ = nullptr;
    WorkRunner runner_;
    std::string prefix_;
    std::vector<std::string> masks_;
    std::optional<std::string> archiveComment_;
    std::optional<std::string> fileComment_;
    std::string password_;
    std::uint32_t flags_ = 0;
    ArchiveBuild* build_ = nullptr;
    RunFailure failure_;
};

} // namespace platform::zip
