#include "platform/zip/zip_run.h"

#include "platform/zip/archive_build.h"

#include <filesystem>

namespace platform::zip {

namespace fs = std::filesystem;

std::string PartialArchiveName(const std::string& archive) {
    return archive + ".part";
}

void RemovePartials(const std::string& archive) {
    // The partial archive, and the temporary files ("<partial>.XXXXXX") that the zip library left beside it
    // when it wrote the archives of earlier versions.
    const fs::path partial = PartialArchiveName(archive);
    const std::string stem = partial.filename().string();
    std::error_code ec;
    fs::path folder = partial.parent_path();
    if (folder.empty())
        folder = ".";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == stem || (name.starts_with(stem + ".") && name.size() == stem.size() + 7))
            fs::remove(it->path(), ec);
    }
}

bool RunZip(const ZipJob& job, RunProgress& progress, std::string& error, int& systemError) {
    ArchiveBuild build(job.archive);
    RunFailure failure;
    const bool ok = build.AddFolder(job, progress, failure) && build.Finish({}, failure);
    error = failure.error;
    systemError = failure.systemError;
    return ok;
}

} // namespace platform::zip
