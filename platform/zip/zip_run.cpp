#include "platform/zip/zip_run.h"

#include "platform/os/wildcard.h"
#include "platform/zip/archive_check.h"
#include "platform/zip/entry_compressor.h"
#include "platform/zip/zip_entries.h"
#include "platform/zip/zip_sources.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <thread>

namespace platform::zip {

namespace fs = std::filesystem;

namespace {

unsigned Threads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string LibraryError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Leaves out the files no mask takes; folders always stay, their files are looked at one by one.
void KeepMatching(std::vector<ZipEntry>& entries, const std::vector<std::string>& masks) {
    if (masks.empty())
        return;
    std::vector<platform::os::NamePattern> patterns(masks.begin(), masks.end());
    std::erase_if(entries, [&](const ZipEntry& entry) {
        if (entry.folder)
            return false;
        const std::string name = fs::path(entry.path).filename().string();
        return std::none_of(patterns.begin(), patterns.end(), [&](const auto& p) { return p.Matches(name); });
    });
}

// Adds one entry to the open archive; the index it got, or -1.
zip_int64_t AddEntry(zip_t* archive, const ZipJob& job, EntryCompressor& compressor,
                     const std::vector<ZipEntry>& entries, std::size_t i, RunProgress& progress, std::string& why) {
    const ZipEntry& entry = entries[i];
    // What an earlier run wrote under the same name goes, and the entry comes anew: the library does not
    // take comments well on entries it read from the archive.
    const zip_int64_t earlier = zip_name_locate(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
    if (earlier >= 0 && zip_delete(archive, static_cast<zip_uint64_t>(earlier)) != 0)
        return -1;
    if (entry.folder)
        return zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
    const bool early = compressor.Takes(entry);
    zip_source_t* source = EntrySource(archive, compressor, entries, i, progress, why, early && !job.password.empty());
    if (source == nullptr)
        return -1;
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return -1;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(job.level)) != 0)
        return -1;
    // Data the compressor encrypted is marked as such and copied as it is; the library encrypts the rest.
    if (!job.password.empty() &&
        zip_file_set_encryption(archive, at, ZIP_EM_AES_256, early ? nullptr : job.password.c_str()) != 0)
        return -1;
    return index;
}

bool SetComments(zip_t* archive, const ZipJob& job, const std::vector<zip_uint64_t>& added) {
    if (job.archiveComment &&
        zip_set_archive_comment(archive, job.archiveComment->c_str(),
                                static_cast<zip_uint16_t>(std::min<std::size_t>(job.archiveComment->size(), 0xffff))) !=
            0)
        return false;
    if (!job.fileComment)
        return true;
    const auto length = static_cast<zip_uint16_t>(std::min<std::size_t>(job.fileComment->size(), 0xffff));
    return std::all_of(added.begin(), added.end(), [&](zip_uint64_t index) {
        return zip_file_set_comment(archive, index, job.fileComment->c_str(), length, ZIP_FL_ENC_UTF_8) == 0;
    });
}

// The system's error number behind the library's last error on the archive, 0 when it has none.
int SystemErrorOf(zip_t* archive) {
    zip_error_t* error = zip_get_error(archive);
    return zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
}

// Writes the entries into the archive at path (created when missing); the indices of the entries added.
bool WriteArchive(const std::string& path, const ZipJob& job, const std::vector<ZipEntry>& entries,
                  RunProgress& progress, std::vector<zip_uint64_t>& added, std::string& error, int& systemError) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        error = path + ": " + LibraryError(code);
        return false;
    }
    std::string why;
    // The sources read from the compressor until the archive is closed or discarded: it is made first and
    // goes last.
    EntryCompressor compressor(entries, job.level, job.password, Threads(), job.wholeFileLimit);
    bool ok = true;
    for (std::size_t i = 0; i < entries.size() && ok; ++i) {
        const zip_int64_t index = AddEntry(archive, job, compressor, entries, i, progress, why);
        ok = index >= 0;
        if (!ok && why.empty())
            why = entries[i].name + ": " + zip_strerror(archive);
        if (ok)
            added.push_back(static_cast<zip_uint64_t>(index));
    }
    if (ok && !SetComments(archive, job, added)) {
        why = std::string("comments: ") + zip_strerror(archive);
        ok = false;
    }
    if (ok && zip_close(archive) == 0)
        return true;
    error = why.empty() ? std::string(zip_strerror(archive)) : why;
    systemError = SystemErrorOf(archive);
    compressor.Stop();
    zip_discard(archive);
    return false;
}

} // namespace

std::string PartialArchiveName(const std::string& archive) {
    return archive + ".part";
}

namespace {

void RemovePartials(const std::string& archive) {
    // The partial archive and the library's own temporary files beside it ("<partial>.XXXXXX"), left by
    // a run that was killed.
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

} // namespace

bool RunZip(const ZipJob& job, RunProgress& progress, std::string& error, int& systemError) {
    systemError = 0;
    std::vector<ZipEntry> entries;
    if (!ListEntries(job.folder, job.prefix, entries, error))
        return false;
    KeepMatching(entries, job.masks);
    std::error_code ec;
    const bool existed = fs::exists(job.archive, ec);
    // Nothing to add: the archive stays as it is (the library writes no archive without entries).
    if (entries.empty())
        return true;
    const std::string partial = PartialArchiveName(job.archive);
    RemovePartials(job.archive);
    if (existed && !fs::copy_file(job.archive, partial, ec)) {
        error = job.archive + ": " + ec.message();
        systemError = ec.value();
        fs::remove(partial, ec);
        return false;
    }
    std::vector<std::string> names;
    for (const ZipEntry& entry : entries)
        names.push_back(entry.name);
    std::vector<zip_uint64_t> added;
    bool ok = WriteArchive(partial, job, entries, progress, added, error, systemError) &&
              VerifyArchive(partial, names, job.password, Threads(), error);
    if (ok) {
        fs::rename(partial, job.archive, ec);
        if (ec) {
            error = job.archive + ": " + ec.message();
            systemError = ec.value();
            ok = false;
        }
    }
    if (!ok)
        fs::remove(partial, ec);
    return ok;
}

} // namespace platform::zip
