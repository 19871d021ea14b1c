/*
 * Connects the backups' zip component to an archive run. The setters collect the comments, masks,
 * prefix and password into members, and Zip copies them into a ZipJob, measures the folder for the
 * percentage, and either adds to the backup's shared build or writes and finishes an archive of
 * its own. The work goes through the runner, while progress goes to the view.
 */
#include "platform/zip/zip_wrapper.h"

#include "platform/os/paths.h"
#include "platform/text/chars.h"
#include "platform/zip/archive_build.h"

#include <filesystem>

namespace platform::zip {

namespace {

constexpr std::size_t kPasswordChars = 64;

// The total of the folder's file sizes, for the run's percentage; an unreadable folder counts as empty
// here, the run itself reports it.
std::uint64_t FolderBytes(const std::string& folder) {
    std::uint64_t total = 0;
    std::error_code ec;
    // A folder that cannot be listed stops the walk with the total reached so far.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            total += it->file_size(ec);
    }
    return total;
}

} // namespace

void ZipWrapper::Init(ZipProgressView* view, WorkRunner runner) {
    // The view gets an empty progress at once, so its display starts from zero before any run.
    view_ = view;
    runner_ = std::move(runner);
    if (view_ != nullptr)
        view_->ShowZipProgress({});
}

void ZipWrapper::SetArchiveComment(std::string_view comment) {
    archiveComment_ = std::string(comment);
    flags_ |= kArchiveCommentAccepted;
}

void ZipWrapper::SetFileComment(std::string_view comment) {
    fileComment_ = std::string(comment);
    flags_ |= kFileCommentAccepted;
}

void ZipWrapper::SetFileSpec(std::string_view) {
    masks_.clear();
}

void ZipWrapper::SetPassword(std::string_view password) {
    // Trimmed, cut to 64 characters and trimmed again, so a cut that ends in blanks loses them
    // too.
    std::string taken = platform::text::Clip(platform::text::CutChars(platform::text::Clip(password), kPasswordChars));
    if (taken.empty())
        return;
    password_ = std::move(taken);
    flags_ |= kPasswordAccepted;
}

int ZipWrapper::Zip(std::string_view archive, std::string_view folder) {
    flags_ |= kRunFlag;
    // Cleared first so LastError and the others describe only this run.
    failure_ = {};
    ZipJob job;
    job.archive = platform::os::ToNative(archive);
    job.folder = platform::os::ToNative(folder);
    job.prefix = prefix_;
    job.masks = masks_;
    job.archiveComment = archiveComment_;
    job.fileComment = fileComment_;
    job.password = password_;

    // The total of the folder's file sizes sets the hundred percent of the progress.
    RunProgress progress(FolderBytes(job.folder));
    bool ok = false;
    const auto work = [&] {
        // A backup's shared build is not finished here: it takes its name once all of the backup's
        // runs are done.
        if (build_ != nullptr) {
            ok = build_->AddFolder(job, progress, failure_);
        } else {
            ArchiveBuild own(job.archive);
            ok = own.AddFolder(job, progress, failure_) && own.Finish({}, failure_);
        }
    };
    const auto show = [&] {
        if (view_ != nullptr)
            view_->ShowZipProgress(progress.Take());
    };
    // The lambdas capture locals by reference, which holds because the runner returns only after
    // the work has ended.
    if (runner_) {
        runner_(work, show);
    } else {
        work();
        show();
    }
    return ok ? kZipOk : kZipFailed;
}

void ZipWrapper::Kill() {
    view_ = nullptr;
    runner_ = nullptr;
    // Swapping with an empty vector gives up the list's storage, not just its elements.
    std::vector<std::string>().swap(masks_);
}

} // namespace platform::zip
