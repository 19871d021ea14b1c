#include "platform/zip/entry_compressor.h"

#include "platform/zip/winzip_aes.h"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform::zip {

namespace {

constexpr int kMemoryLevel = 8;

std::string SystemReason(int code) {
    return std::error_code(code, std::generic_category()).message();
}

bool ReadWhole(const std::string& path, std::uint64_t size, std::vector<unsigned char>& bytes, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = SystemReason(errno);
        return false;
    }
    bytes.resize(size + 1);
    std::size_t done = 0;
    // One byte more than the listing said: a file that grew after the listing would otherwise lose its tail
    // without a word.
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            reason = SystemReason(errno);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
        if (done == bytes.size())
            break;
    }
    ::close(fd);
    if (!reason.empty())
        return false;
    if (done != size) {
        reason = "the file changed while it was being read";
        return false;
    }
    bytes.resize(size);
    return true;
}

// The smallest window that still reaches back over the whole input: a small file needs no 32 KiB window and no
// hash table for one, which zlib would otherwise set up and clear for every entry. The stream is the same to
// every reader.
int WindowBits(std::size_t size) {
    int bits = 9;
    while (bits < 15 && (std::size_t{1} << bits) < size)
        ++bits;
    return bits;
}

// Deflates bytes at level into out, a stream without zlib's header (negative window bits), as zip entries hold
// it; false when zlib fails.
bool Deflate(const std::vector<unsigned char>& bytes, int level, std::vector<unsigned char>& out) {
    z_stream stream{};
    const int bits = WindowBits(bytes.size());
    if (deflateInit2(&stream, level, Z_DEFLATED, -bits, std::min(kMemoryLevel, bits - 6), Z_DEFAULT_STRATEGY) != Z_OK)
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

EntryCompressor::EntryCompressor(const std::vector<ZipEntry>& entries, int level, const AesPassword* password,
                                 unsigned threads, std::uint64_t wholeFileLimit)
    : entries_(entries), level_(level), wholeFileLimit_(wholeFileLimit), password_(password), results_(entries.size()) {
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
    if (!ReadWhole(entry.path, entry.size, bytes, out.reason)) {
        out.error = entry.path + ": " + out.reason;
        return;
    }
    out.size = bytes.size();
    out.crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
    if (!Deflate(bytes, level_, out.data) || out.data.size() >= bytes.size()) {
        // Bytes that do not shrink (archives, pictures) are stored as they are.
        out.method = 0;
        out.data.swap(bytes);
    }
    if (password_ != nullptr && !EncryptAes256(*password_, out.data, out.keys)) {
        out.reason = "the data cannot be encrypted";
        out.error = entry.path + ": " + out.reason;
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
