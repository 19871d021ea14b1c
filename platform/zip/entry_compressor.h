#pragma once

#include "platform/zip/winzip_aes.h"
#include "platform/zip/zip_entries.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::zip {

// An entry's data ready for the archive: a raw deflate stream of the whole file, encrypted when the run has
// a password, with the file's checksum and size.
struct CompressedEntry {
    bool done = false;
    bool ok = false;
    std::string error;  // the file and what went wrong
    std::string reason; // what went wrong alone, the system's words where it was the system's
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::uint16_t method = 8;
    std::vector<unsigned char> data;
    AesKeys keys;
};

// Compresses the files of a run on worker threads ahead of the archive writer, which takes them in order.
// The library behind the archive compresses one entry at a time; doing the deflate here, several files at
// once, is what lets a backup use every core. Files above wholeFileLimit are left to the writer (Wait answers
// nullptr for them), so no whole large file is held in memory; the data held at once stays near kHeldBytes,
// except that the lowest entry not yet done may always start, so the writer never waits for nothing.
class EntryCompressor {
public:
    static constexpr std::uint64_t kLargeFile = 32u << 20;
    static constexpr std::uint64_t kHeldBytes = 192u << 20;

    // password: nullptr for a run without encryption.
    EntryCompressor(const std::vector<ZipEntry>& entries, int level, const AesPassword* password, unsigned threads,
                    std::uint64_t wholeFileLimit = kLargeFile);
    ~EntryCompressor();
    EntryCompressor(const EntryCompressor&) = delete;
    EntryCompressor& operator=(const EntryCompressor&) = delete;

    bool Takes(const ZipEntry& entry) const { return !entry.folder && entry.size <= wholeFileLimit_; }

    // Blocks until entry i is done; nullptr for an entry this compressor does not take.
    const CompressedEntry* Wait(std::size_t i);
    // The writer has what it needs of entry i: its data may go.
    void Release(std::size_t i);
    // Ends the work early (the run failed); Wait then answers entries not done as failed.
    void Stop();

private:
    void Work();
    void Compress(std::size_t i, CompressedEntry& out);
    bool MayStart(std::size_t i) const;

    const std::vector<ZipEntry>& entries_;
    const int level_;
    const std::uint64_t wholeFileLimit_;
    const AesPassword* password_;
    std::vector<CompressedEntry> results_;
    const CompressedEntry stopped_{true, false, "the run was stopped", "the run was stopped", 0, 0, 8, {}, {}};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;       // next entry a worker takes
    std::size_t lowestOpen_ = 0; // lowest entry not yet done
    std::uint64_t held_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace platform::zip
