/*
 * Builds a zip archive in a partial file beside the target and renames it into place only after it
 * has been checked. AddFolder may be called once per folder. Each call lists the folder, filters
 * it by the masks, refuses names already written, opens the writer on its first use and writes the
 * entries, then verifies them. If anything fails, it rolls back to a mark taken before the folder.
 * Small files are compressed and encrypted ahead by EntryCompressor's worker threads; large ones
 * are deflated piece by piece on the writing thread through LargeFile. Finish writes the directory
 * and comment, verifies it and renames; the destructor discards a partial file that is still open.
 */
#include "platform/zip/archive_build.h"

#include "platform/os/wildcard.h"
#include "platform/zip/archive_check.h"
#include "platform/zip/entry_compressor.h"
#include "platform/zip/zip_entries.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

namespace platform::zip {

namespace fs = std::filesystem;

namespace {

// One MiB: the size of each read from a large file and of each compressed piece handed to the
// writer.
constexpr std::size_t kPiece = 1u << 20;
constexpr int kMemoryLevel = 8;

unsigned Threads() {
    // hardware_concurrency may answer 0 when the count is unknown; at least one worker and one
    // verifier thread are used.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string SystemReason(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// Leaves out the files no mask takes; folders always stay, their files are looked at one by one.
void KeepMatching(std::vector<ZipEntry>& entries, const std::vector<std::string>& masks) {
    if (masks.empty())
        return;
    std::vector<platform::os::NamePattern> patterns(masks.begin(), masks.end());
    std::erase_if(entries, [&](const ZipEntry& entry) {
        if (entry.folder)
            return false;
        // Masks are matched against the file's own name only, not its path inside the folder.
        const std::string name = fs::path(entry.path).filename().string();
        return std::none_of(patterns.begin(), patterns.end(), [&](const auto& p) { return p.Matches(name); });
    });
}

// Fills the file, the reason and the combined message, and answers false so that callers can
// return it directly. It leaves systemError untouched: WriteEntries tells a data failure from a
// writer failure by whether failure.file is set.
bool DataFailure(RunFailure& failure, const std::string& file, const std::string& reason) {
    failure.file = file;
    failure.reason = reason;
    failure.error = file + ": " + reason;
    return false;
}

WrittenEntry EntryOf(const ZipEntry& entry, const ZipJob& job) {
    WrittenEntry written;
    written.name = entry.name;
    written.comment = job.fileComment.value_or("");
    written.folder = entry.folder;
    // Folders are stored; files start as deflated, though WriteEntries takes the compressor's own
    // method for entries that the compressor made.
    written.method = entry.folder ? kStored : kDeflated;
    written.encrypted = !entry.folder && !job.password.empty();
    written.size = entry.size;
    written.modified = entry.modified;
    return written;
}

// A large file, deflated piece by piece as it is read.
class LargeFile {
public:
    // windowBits -15 makes zlib write raw deflate data with no zlib header or trailer, which is
    // the form a zip entry holds. ready_ becomes true only once deflate is set up, so the
    // destructor ends only a stream that was started.
    LargeFile(const std::string& path, int level) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0)
            reason_ = SystemReason(errno);
        else if (deflateInit2(&stream_, level, Z_DEFLATED, -15, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
            reason_ = "the data cannot be compressed";
        else
            ready_ = true;
    }
    ~LargeFile() {
        if (ready_)
            deflateEnd(&stream_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    LargeFile(const LargeFile&) = delete;
    LargeFile& operator=(const LargeFile&) = delete;

    const std::string& Reason() const { return reason_; }
    // The next piece of the compressed stream in out (empty at its end); false when reading fails.
    bool Next(std::vector<unsigned char>& out) {
        out.clear();
        // deflate can take input without giving output yet, so the loop reads and deflates until a
        // piece comes out or the stream ends; an empty out with true answered means the end.
        // Z_BUF_ERROR only means no progress was possible this round and is not a failure. Once
        // the file is read to its end, Z_FINISH is passed until zlib reports the stream's end.
        while (out.empty() && !ended_) {
            if (stream_.avail_in == 0 && !atEnd_ && !Read())
                return false;
            out.resize(kPiece);
            stream_.next_out = out.data();
            stream_.avail_out = static_cast<uInt>(out.size());
            const int status = deflate(&stream_, atEnd_ ? Z_FINISH : Z_NO_FLUSH);
            out.resize(out.size() - stream_.avail_out);
            ended_ = status == Z_STREAM_END;
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                reason_ = "the data cannot be compressed";
                return false;
            }
        }
        return true;
    }
    std::uint32_t Crc() const { return crc_; }
    std::uint64_t Size() const { return size_; }

private:
    bool Read() {
        for (;;) {
            // A file of 2.5 MiB is read as 1 MiB, 1 MiB and 0.5 MiB; a following read of zero
            // bytes sets atEnd_. The CRC and the size count exactly the bytes read, and a
            // zero-byte read leaves both unchanged.
            const ssize_t n = ::read(fd_, input_.data(), input_.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                reason_ = SystemReason(errno);
                return false;
            }
            atEnd_ = n == 0;
            crc_ = static_cast<std::uint32_t>(crc32(crc_, input_.data(), static_cast<uInt>(n)));
            size_ += static_cast<std::uint64_t>(n);
            stream_.next_in = input_.data();
            stream_.avail_in = static_cast<uInt>(n);
            return true;
        }
    }

    int fd_;
    bool ready_ = false;
    bool atEnd_ = false;
    bool ended_ = false;
    std::string reason_;
    z_stream stream_{};
    std::vector<unsigned char> input_ = std::vector<unsigned char>(kPiece);
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
};

} // namespace

// The partial file's name comes from the archive's name, so all writing goes to that file until
// Finish renames it.
ArchiveBuild::ArchiveBuild(std::string archive)
    : archive_(std::move(archive)), partial_(PartialArchiveName(archive_)) {}

ArchiveBuild::~ArchiveBuild() {
    Discard();
}

void ArchiveBuild::Discard() {
    // The partial file is removed only while the writer holds it open; the keys are forgotten in
    // every case.
    if (writer_.IsOpen()) {
        writer_.Close();
        std::error_code ec;
        fs::remove(partial_, ec);
    }
    writer_.ForgetKeys();
}

bool ArchiveBuild::Start(RunFailure& failure) {
    // Only the first folder opens the writer and clears leftover partial files; later calls find
    // it open and return at once.
    if (writer_.IsOpen())
        return true;
    RemovePartials(archive_);
    if (writer_.Open(partial_))
        return true;
    // A failure here leaves failure.file empty, so it reads as a failure of the archive rather
    // than of a source file.
    failure.systemError = writer_.SystemError();
    failure.error = partial_ + ": " + SystemReason(failure.systemError);
    // Where the archive cannot even be created, no run after this one can write it either.
    diskGaveOut_ = true;
    return false;
}

// Handles the entries for which the compressor hands back no data. With a password, a fresh salt
// and the password check bytes form the header before the data. Each piece is encrypted and the
// MAC is then updated over the encrypted bytes. stored counts header, data and MAC, and is given
// to End as the stored size. A false answer with failure.file left empty means the writer failed.
bool ArchiveBuild::StreamLarge(const ZipJob& job, const ZipEntry& entry, RunProgress& progress, RunFailure& failure) {
    LargeFile file(entry.path, job.level);
    if (!file.Reason().empty())
        return DataFailure(failure, entry.path, file.Reason());
    WrittenEntry written = EntryOf(entry, job);
    std::unique_ptr<AesCounterMode> counter;
    std::unique_ptr<AesMac> mac;
    std::array<unsigned char, kAesHeaderBytes> head{};
    if (written.encrypted) {
        if (!FreshSalt(head.data()))
            return DataFailure(failure, entry.path, "the data cannot be encrypted");
        written.keys = aes_->Derive(head.data());
        std::copy(written.keys.check.begin(), written.keys.check.end(), head.begin() + kAesSaltBytes);
        counter = std::make_unique<AesCounterMode>(written.keys);
        mac = std::make_unique<AesMac>(written.keys);
    }
    if (!writer_.Begin(written) || (written.encrypted && !writer_.Append(head.data(), head.size())))
        return false;
    std::uint64_t stored = written.encrypted ? kAesHeaderBytes : 0;
    std::vector<unsigned char> piece;
    for (;;) {
        if (!file.Next(piece))
            return DataFailure(failure, entry.path, file.Reason());
        if (piece.empty())
            break;
        if (counter && !counter->Apply(piece.data(), piece.size()))
            return DataFailure(failure, entry.path, "the data cannot be encrypted");
        if (mac)
            mac->Update(piece.data(), piece.size());
        if (!writer_.Append(piece.data(), piece.size()))
            return false;
        stored += piece.size();
        // Reports the number of bytes read so far from the file.
        progress.EntryDone(file.Size());
    }
    // Catches a file that grew or shrank after it was listed: listed at 5 MiB but 4 MiB read fails
    // here, after the data has been written, and AddFolder then rolls it back.
    if (file.Size() != entry.size)
        return DataFailure(failure, entry.path, "the file changed while it was being read");
    if (mac) {
        const auto code = mac->Final();
        if (!writer_.Append(code.data(), code.size()))
            return false;
        stored += code.size();
    }
    return writer_.End(file.Crc(), file.Size(), stored);
}

bool ArchiveBuild::WriteEntries(const ZipJob& job, const std::vector<ZipEntry>& entries, RunProgress& progress,
                                RunFailure& failure) {
    // The workers read, compress and encrypt ahead; this thread writes in order. The compressor goes before
    // anything it handed out is needed no more.
    EntryCompressor compressor(entries, job.level, aes_.get(), Threads(), job.wholeFileLimit);
    // Entries are written strictly in list order; Wait(i) blocks until the workers have finished
    // entry i.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ZipEntry& entry = entries[i];
        // The window lists the files added; a folder's own entry is no file of the user's.
        if (!entry.folder)
            progress.BeginEntry(entry.name, entry.size);
        bool written = true;
        if (entry.folder) {
            written = writer_.Add(EntryOf(entry, job), nullptr, 0);
        } else if (const CompressedEntry* done = compressor.Wait(i); done == nullptr) {
            if (!StreamLarge(job, entry, progress, failure)) {
                compressor.Stop();
                // A set failure.file came from DataFailure, which already gives a complete
                // message. Otherwise the writer failed and the code below adds its system error.
                if (!failure.file.empty())
                    return false;
                written = false;
            }
        } else {
            if (!done->ok) {
                compressor.Stop();
                return DataFailure(failure, entry.path, done->reason);
            }
            WrittenEntry made = EntryOf(entry, job);
            made.method = done->method;
            made.crc = done->crc;
            made.compressedSize = done->data.size();
            made.keys = done->keys;
            written = writer_.Add(std::move(made), done->data.data(), done->data.size());
            // Released only after Add, because Add reads the compressed bytes that the compressor
            // owns.
            compressor.Release(i);
        }
        if (!written) {
            // Stopping the workers before returning keeps them from working on entries that will
            // never be written.
            compressor.Stop();
            failure.systemError = writer_.SystemError();
            failure.error = partial_ + ": " + SystemReason(failure.systemError);
            return false;
        }
        if (!entry.folder)
            progress.EntryDone(entry.size);
    }
    if (!writer_.Flush()) {
        failure.systemError = writer_.SystemError();
        failure.error = partial_ + ": " + SystemReason(failure.systemError);
        return false;
    }
    return true;
}

bool ArchiveBuild::AddFolder(const ZipJob& job, RunProgress& progress, RunFailure& failure) {
    // Each call starts from an empty failure, so fields left from an earlier folder never mix into
    // this report.
    failure = {};
    std::vector<ZipEntry> entries;
    if (!ListEntries(job.folder, job.prefix, entries, failure.file, failure.reason)) {
        failure.error = failure.file + ": " + failure.reason;
        return false;
    }
    KeepMatching(entries, job.masks);
    // No file to add, at most empty folders: there is nothing to back up, and the archive nothing to change.
    if (std::all_of(entries.begin(), entries.end(), [](const ZipEntry& entry) { return entry.folder; }))
        return true;
    // Checked against earlier folders before anything is written, so a clash leaves the archive
    // untouched.
    for (const ZipEntry& entry : entries) {
        if (names_.count(entry.name) != 0)
            return DataFailure(failure, entry.path, "an entry of this name is in the archive already");
    }
    if (!Start(failure))
        return false;
    // The AES object is rebuilt only when the password differs from the previous folder's, or when
    // one is set but no object exists. An empty password clears it.
    if (job.password != password_ || (!job.password.empty() && !aes_)) {
        password_ = job.password;
        aes_ = password_.empty() ? nullptr : std::make_unique<AesPassword>(password_);
    }
    // The mark lets a failure remove only this folder's entries; verification also starts at this
    // mark's entry index.
    const ZipFileWriter::Mark mark = writer_.Here();
    bool ok = WriteEntries(job, entries, progress, failure);
    if (ok && !VerifyEntries(partial_, writer_.Entries(), mark.entries, Threads(), failure.error))
        ok = false;
    if (!ok) {
        const int systemError = failure.systemError;
        // Set from this failure alone: true only for a full disk, a read-only file system or an
        // exhausted quota, and false for any other cause.
        diskGaveOut_ = systemError == ENOSPC || systemError == EROFS || systemError == EDQUOT;
        // What the folder wrote goes again, so that it frees the disk for what follows.
        if (!writer_.Rollback(mark))
            diskGaveOut_ = true;
        return false;
    }
    // Names are recorded only after the folder's entries are written and verified, so a
    // rolled-back folder can be tried again.
    for (const ZipEntry& entry : entries)
        names_.insert(entry.name);
    // A folder without an archive comment leaves the one set by an earlier folder.
    if (job.archiveComment)
        comment_ = *job.archiveComment;
    return true;
}

bool ArchiveBuild::Finish(const std::function<void()>& beforeRename, RunFailure& failure) {
    failure = {};
    // No folder wrote anything: no archive is created or replaced, and this counts as success.
    if (Empty()) {
        Discard();
        return true;
    }
    if (!writer_.Finish(comment_)) {
        failure.systemError = writer_.SystemError();
        failure.error = partial_ + ": " + SystemReason(failure.systemError);
        Discard();
        std::error_code ec;
        fs::remove(partial_, ec);
        return false;
    }
    if (!VerifyDirectory(partial_, writer_.Entries(), failure.error)) {
        std::error_code ec;
        fs::remove(partial_, ec);
        return false;
    }
    // The hook runs after the archive is verified and before it replaces the target, so it sees a
    // finished archive and an untouched old one.
    if (beforeRename)
        beforeRename();
    std::error_code ec;
    // The rename replaces any existing archive of that name. On failure, the partial file is
    // removed and the old archive stays.
    fs::rename(partial_, archive_, ec);
    if (ec) {
        failure.systemError = ec.value();
        failure.error = archive_ + ": " + ec.message();
        fs::remove(partial_, ec);
        return false;
    }
    return true;
}

} // namespace platform::zip
