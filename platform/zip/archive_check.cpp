/*
 * Reads a written archive back from the disk to confirm it. VerifyEntries hands out entry indexes
 * from a shared atomic counter to the calling thread and to extra threads, each with its own
 * descriptor. CheckEntry compares each local header with the entry, then a Stretch feeds the data
 * (through CheckEncrypted when the entry is encrypted) into an Unpacked, which inflates or passes
 * it on and keeps the CRC-32 and size for comparison. The first failure sets a shared flag that
 * stops the other threads, and only that failure is written to error. VerifyDirectory works
 * separately, opening the file through libzip and comparing the listed names in order.
 */
#include "platform/zip/archive_check.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::zip {

namespace {

// Negative window bits make zlib inflate a raw stream with no zlib header, as zip entries store
// it; 15 is the largest window, so streams made with any smaller window read too.
constexpr int kRawDeflate = -15;
// Read size per step, 64 KiB, and also the size of the inflate output buffer.
constexpr std::size_t kPiece = 1u << 16;

// Reads a stretch of the file front to back in pieces.
class Stretch {
public:
    Stretch(int fd, std::uint64_t offset, std::uint64_t size) : fd_(fd), offset_(offset), left_(size) {}
    // Up to want bytes of the stretch; an empty answer at its end or when the file is short (Failed).
    std::size_t Next(unsigned char* out, std::size_t want) {
        // A request past the end of the stretch is cut to what is left, so a 100-byte stretch
        // asked for 64 KiB answers 100 and then 0 without failing.
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(want, left_));
        std::size_t done = 0;
        while (done < take) {
            const ssize_t n = ::pread(fd_, out + done, take - done, static_cast<off_t>(offset_ + done));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero bytes before take means the file ends inside the stretch; that, and any error
            // other than an interrupt, marks the stretch failed.
            if (n <= 0) {
                failed_ = true;
                return 0;
            }
            done += static_cast<std::size_t>(n);
        }
        offset_ += done;
        left_ -= done;
        return done;
    }
    bool Failed() const { return failed_; }
    std::uint64_t Left() const { return left_; }

private:
    int fd_;
    std::uint64_t offset_;
    std::uint64_t left_;
    bool failed_ = false;
};

// What the entry's data decompresses to: its checksum and size.
class Unpacked {
public:
    // Only stored and deflated are understood; any other method leaves ready_ false, so every Take
    // fails.
    explicit Unpacked(std::uint16_t method) : method_(method) {
        if (method_ == kDeflated)
            ready_ = inflateInit2(&stream_, kRawDeflate) == Z_OK;
        else
            ready_ = method_ == kStored;
    }
    ~Unpacked() {
        if (method_ == kDeflated && ready_)
            inflateEnd(&stream_);
    }
    Unpacked(const Unpacked&) = delete;
    Unpacked& operator=(const Unpacked&) = delete;

    bool Take(unsigned char* data, std::size_t size) {
        if (!ready_)
            return false;
        if (method_ == kStored) {
            Count(data, size);
            return true;
        }
        stream_.next_in = data;
        stream_.avail_in = static_cast<uInt>(size);
        // Inflates into out_ one piece at a time until the input is used up or the stream reports
        // its end, counting each piece's output.
        while (stream_.avail_in > 0 && !ended_) {
            stream_.next_out = out_.data();
            stream_.avail_out = static_cast<uInt>(out_.size());
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END)
                return false;
            Count(out_.data(), out_.size() - stream_.avail_out);
            ended_ = status == Z_STREAM_END;
        }
        // Bytes after the end of the stream do not belong to the entry.
        return stream_.avail_in == 0;
    }
    // Stored data has no end marker of its own; a deflate stream that runs out before Z_STREAM_END
    // leaves this false and the entry fails.
    bool Ended() const { return method_ == kStored || ended_; }
    std::uint32_t Crc() const { return crc_; }
    std::uint64_t Size() const { return size_; }

private:
    void Count(const unsigned char* data, std::size_t size) {
        // crc_ starts at 0, zlib's starting value, so the running sum over the pieces equals crc32
        // of the whole output.
        crc_ = static_cast<std::uint32_t>(crc32(crc_, data, static_cast<uInt>(size)));
        size_ += size;
    }

    std::uint16_t method_;
    bool ready_ = false;
    bool ended_ = false;
    z_stream stream_{};
    std::vector<unsigned char> out_ = std::vector<unsigned char>(kPiece);
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
};

std::uint32_t Read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The data of an encrypted entry: the password check, the authentication code over the stored bytes, then the
// bytes decrypted into the decompression.
bool CheckEncrypted(Stretch& data, const WrittenEntry& entry, Unpacked& unpacked, std::vector<unsigned char>& piece) {
    // compressedSize counts the salt and check bytes in front and the code behind, so a stretch
    // shorter than that fixed overhead cannot hold an entry.
    if (entry.compressedSize < kAesOverhead)
        return false;
    std::array<unsigned char, kAesHeaderBytes> head{};
    // The password check bytes follow the salt in the header and must equal those of the keys the
    // writer kept.
    if (data.Next(head.data(), head.size()) != head.size() ||
        !std::equal(entry.keys.check.begin(), entry.keys.check.end(), head.begin() + kAesSaltBytes))
        return false;
    AesMac mac(entry.keys);
    AesCounterMode counter(entry.keys);
    // Stops kAesMacBytes short of the end, with each read capped to what remains before it, so the
    // stored code is never decrypted.
    while (data.Left() > kAesMacBytes) {
        const std::size_t got = data.Next(
            piece.data(), static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), data.Left() - kAesMacBytes)));
        if (got == 0)
            return false;
        // The code covers the bytes as stored, so it is updated before Apply decrypts the piece in
        // place.
        mac.Update(piece.data(), got);
        if (!counter.Apply(piece.data(), got) || !unpacked.Take(piece.data(), got))
            return false;
    }
    std::array<unsigned char, kAesMacBytes> stored{};
    return data.Next(stored.data(), stored.size()) == stored.size() && mac.Final() == stored;
}

bool CheckEntry(int fd, const WrittenEntry& entry, std::vector<unsigned char>& piece, std::string& why) {
    // A local header is 30 fixed bytes followed by the name and the extra field: a 10-byte name
    // with 11 extra bytes gives 51 bytes read at entry.offset.
    const std::size_t headerSize = 30 + entry.name.size() + entry.extraBytes;
    Stretch header(fd, entry.offset, headerSize);
    // Checks the local header signature, the name and extra lengths at offsets 26 and 28, and the
    // name bytes themselves.
    if (header.Next(piece.data(), headerSize) != headerSize || Read32(piece.data()) != 0x04034b50 ||
        Read16(piece.data() + 26) != entry.name.size() || Read16(piece.data() + 28) != entry.extraBytes ||
        std::memcmp(piece.data() + 30, entry.name.data(), entry.name.size()) != 0) {
        why = "the local header does not read back";
        return false;
    }
    Stretch data(fd, entry.offset + headerSize, entry.compressedSize);
    // A folder's data is taken as stored, so it passes only when its stretch holds exactly
    // entry.size bytes with the matching checksum.
    Unpacked unpacked(entry.folder ? kStored : entry.method);
    bool ok = true;
    if (entry.encrypted) {
        ok = CheckEncrypted(data, entry, unpacked, piece);
    } else {
        while (ok && data.Left() > 0) {
            const std::size_t got = data.Next(piece.data(), piece.size());
            ok = got > 0 && unpacked.Take(piece.data(), got);
        }
    }
    // A short read, an inflate error, a stream that did not end, trailing bytes, or a size or
    // CRC-32 differing from the writer's record all give this one reason.
    if (!ok || data.Failed() || !unpacked.Ended() || unpacked.Size() != entry.size || unpacked.Crc() != entry.crc) {
        why = "the entry does not read back whole";
        return false;
    }
    return true;
}

} // namespace

bool VerifyEntries(const std::string& path, const std::vector<WrittenEntry>& entries, std::size_t first,
                   unsigned threads, std::string& error) {
    std::atomic<bool> failed{false};
    std::atomic<std::size_t> next{first};
    std::mutex errorMutex;
    auto check = [&] {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::string why;
        std::string name = path;
        if (fd < 0) {
            why = std::strerror(errno);
        } else {
            std::vector<unsigned char> piece(kPiece + 4096);
            // fetch_add gives each index to exactly one thread; once any thread fails, the others
            // stop before their next entry.
            for (std::size_t k; !failed && (k = next.fetch_add(1)) < entries.size();) {
                if (!CheckEntry(fd, entries[k], piece, why)) {
                    name = entries[k].name;
                    break;
                }
            }
            ::close(fd);
        }
        // exchange lets only the first failure write error; later ones are dropped.
        if (!why.empty() && !failed.exchange(true)) {
            std::lock_guard lock(errorMutex);
            error = name + ": " + why;
        }
    };
    // No more threads than entries left, and at least one: threads 8 with 3 entries left gives 3,
    // threads 0 gives 1.
    const std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(threads, entries.size() - first));
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < count; ++t)
        workers.emplace_back(check);
    // The calling thread is one of the count, so only count minus one threads are started.
    check();
    for (std::thread& worker : workers)
        worker.join();
    return !failed;
}

bool VerifyDirectory(const std::string& path, const std::vector<WrittenEntry>& entries, std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        zip_error_t zerror;
        zip_error_init_with_code(&zerror, code);
        error = path + ": " + zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        return false;
    }
    bool ok = zip_get_num_entries(archive, 0) == static_cast<zip_int64_t>(entries.size());
    for (std::size_t i = 0; ok && i < entries.size(); ++i) {
        // ZIP_FL_ENC_RAW gives the name bytes as stored, without conversion, so they compare byte
        // for byte with what was written.
        const char* name = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        ok = name != nullptr && entries[i].name == name;
    }
    zip_discard(archive);
    if (!ok)
        error = path + ": the directory does not list the entries written";
    return ok;
}

} // namespace platform::zip
