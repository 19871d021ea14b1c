#include "platform/zip/entry_compressor.h"

#include "platform/zip/winzip_aes.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace platform::zip {

namespace {

constexpr int kRawDeflate = -15; // window bits: a deflate stream without zlib's header, as zip entries hold it
constexpr int kMemoryLevel = 8;

bool ReadWhole(const std::string& path, std::uint64_t size, std::vector<unsigned char>& bytes, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    bytes.resize(size);
    if (size > 0 && std::fread(bytes.data(), 1, size, file.get()) != size) {
        error = path + ": cannot be read";
        return false;
    }
    // A file that grew after the listing would otherwise lose its tail without a word.
    if (std::fgetc(file.get()) != EOF) {
        error = path + ": changed while it was being read";
        return false;
    }
    return true;
}

// Deflates bytes at level into out; false when zlib fails.
bool Deflate(const std::vector<unsigned char>& bytes, int level, std::vector<unsigned char>& out) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, kRawDeflate, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    // zlib's interface is not const-correct; it never writes to its input.
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END;
}

} // namespace

EntryCompressor::EntryCompressor(const std::vector<ZipEntry>& entries, int level, std::string password,
                                 unsigned threads, std::uint64_t wholeFileLimit)
    : entries_(entries), level_(level), wholeFileLimit_(wholeFileLimit), password_(std::move(password)),
      results_(entries.size()) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!Takes(entries[i]))
            results_[i].done = results_[i].ok = true;
    }
    for (unsigned t = 0; t < threads; ++t)
        workers_.emplace_back([this] { Work(); });
}

EntryCompressor::~EntryCompressor() {
    Stop();
    for (std::thread& worker : workers_)
        worker.join();
}

void EntryCompressor::Stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

bool EntryCompressor::MayStart(std::size_t i) const {
    return stopping_ || i == lowestOpen_ || held_ + 2 * entries_[i].size <= kHeldBytes;
}

void EntryCompressor::Work() {
    for (;;) {
        std::size_t i = 0;
        {
            std::unique_lock lock(mutex_);
            while (next_ < entries_.size() && results_[next_].done)
                ++next_;
            if (stopping_ || next_ >= entries_.size())
                return;
            i = next_++;
            changed_.wait(lock, [&] { return MayStart(i); });
            if (stopping_)
                return;
            // The file and its compressed form are both held while it is worked on.
            held_ += 2 * entries_[i].size;
        }
        CompressedEntry result;
        Compress(i, result);
        std::lock_guard lock(mutex_);
        held_ -= 2 * entries_[i].size;
        held_ += result.data.size();
        results_[i] = std::move(result);
        results_[i].done = true;
        while (lowestOpen_ < results_.size() && results_[lowestOpen_].done)
            ++lowestOpen_;
        changed_.notify_all();
    }
}

void EntryCompressor::Compress(std::size_t i, CompressedEntry& out) {
    const ZipEntry& entry = entries_[i];
    std::vector<unsigned char> bytes;
    if (!ReadWhole(entry.path, entry.size, bytes, out.error))
        return;
    out.size = bytes.size();
    out.crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
    // Bytes that do not shrink (archives, pictures) go into stored blocks of the same deflate stream: no
    // work spent on them, and hardly a byte more than the file.
    if (!Deflate(bytes, level_, out.data) || out.data.size() >= bytes.size()) {
        if (!Deflate(bytes, Z_NO_COMPRESSION, out.data)) {
            out.error = entry.path + ": cannot be compressed";
            return;
        }
    }
    if (!password_.empty() && !EncryptAes256(password_, out.data)) {
        out.error = entry.path + ": cannot be encrypted";
        return;
    }
    out.ok = true;
}

const CompressedEntry* EntryCompressor::Wait(std::size_t i) {
    std::unique_lock lock(mutex_);
    if (!Takes(entries_[i]))
        return nullptr;
    changed_.wait(lock, [&] { return results_[i].done || stopping_; });
    // A worker may still finish the entry after the stop; the writer must not read it meanwhile.
    return results_[i].done ? &results_[i] : &stopped_;
}

void EntryCompressor::Release(std::size_t i) {
    std::lock_guard lock(mutex_);
    held_ -= results_[i].data.size();
    std::vector<unsigned char>().swap(results_[i].data);
    changed_.notify_all();
}

} // namespace platform::zip
