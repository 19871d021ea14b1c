/*
 * Builds a zip archive in one file: each entry's local header and data go through a 1 MiB gather
 * buffer that is written with pwrite at flushed_, and entries_ records every entry for the
 * directory that Finish writes at the end. Begin, Append and End stream one entry, and End
 * rewrites its header in place, in the buffer or in the file. A Mark taken with Here lets Rollback
 * drop later entries and cut buffer and file back. The order is Open, then any number of Add calls
 * or Begin, Append, End sequences, then Finish.
 */
#include "platform/zip/zip_file_writer.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::zip {

namespace {

// Size of the gather buffer, 1 MiB; Write flushes it once it is full.
constexpr std::size_t kGather = 1u << 20;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint16_t kZip64Tag = 0x0001;
constexpr std::uint16_t kTimeTag = 0x5455;
constexpr std::uint16_t kAesTag = 0x9901;
constexpr std::uint16_t kAesMethod = 99;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kMadeBy = (3 << 8) | 63; // Unix, format version 6.3
constexpr std::uint32_t kMax32 = 0xffffffffu;
constexpr std::uint16_t kMax16 = 0xffffu;
// Data that may grow past what four bytes hold gets zip64 sizes in its local header from the start.
constexpr std::uint64_t kZip64From = 0xf0000000u;
// The scheme's version 2 leaves the checksum out, so a very small file's checksum does not tell its contents.
constexpr std::uint64_t kAesVersion2Below = 20;

// Appends little-endian integers to the vector it refers to; U16 keeps only the low 16 bits, so
// U16(0x12345) appends 0x45 then 0x23.
struct Bytes {
    std::vector<unsigned char>& out;
    void U16(std::uint32_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(v & 0xffff);
        U16(v >> 16);
    }
    void U64(std::uint64_t v) {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Text(const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
};

// A value of 0xffffffff or more becomes 0xffffffff, the mark that the real value sits in the zip64
// extra field.
std::uint32_t Clamp32(std::uint64_t v) {
    return v >= kMax32 ? kMax32 : static_cast<std::uint32_t>(v);
}

// MS-DOS date and time in local time, as the headers hold them; before 1980 there is nothing to say.
void DosTime(std::time_t modified, std::uint16_t& time, std::uint16_t& date) {
    std::tm local{};
    if (localtime_r(&modified, &local) == nullptr || local.tm_year < 80) {
        time = 0;
        // Month 1, day 1 with year 0, the earliest the format can hold, and midnight.
        date = (1 << 5) | 1;
        return;
    }
    // Seconds are halved to fit five bits: 14:30:59 gives (14 << 11) | (30 << 5) | 29 = 29661.
    time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

// Entries under 20 bytes use the scheme's version 2, whose headers carry 0 instead of the
// checksum.
bool AesVersion2(const WrittenEntry& entry) {
    return entry.size < kAesVersion2Below;
}

std::uint32_t StoredCrc(const WrittenEntry& entry) {
    return entry.encrypted && AesVersion2(entry) ? 0 : entry.crc;
}

std::uint16_t Flags(const WrittenEntry& entry) {
    return static_cast<std::uint16_t>(kFlagUtf8 | (entry.encrypted ? kFlagEncrypted : 0));
}

// Version needed to extract: 51 for any encrypted entry, otherwise 45 with zip64 fields and 20
// without.
std::uint16_t Needed(const WrittenEntry& entry, bool zip64) {
    if (entry.encrypted)
        return 51;
    return zip64 ? 45 : 20;
}

// The fields the local header and the directory share: time stamp, then the encryption's.
void CommonExtras(const WrittenEntry& entry, Bytes& out) {
    // Time stamp field of five bytes: a flags byte of 1, then the modification time truncated to
    // four bytes.
    out.U16(kTimeTag);
    out.U16(5);
    out.out.push_back(1);
    out.U32(static_cast<std::uint32_t>(entry.modified));
    if (entry.encrypted) {
        // Encryption field of seven bytes: scheme version, "AE", strength, then the real
        // compression method, since the header's method field holds 99.
        out.U16(kAesTag);
        out.U16(7);
        out.U16(AesVersion2(entry) ? 2 : 1);
        out.out.push_back('A');
        out.out.push_back('E');
        out.out.push_back(3); // AES-256
        out.U16(entry.method);
    }
}

} // namespace

ZipFileWriter::~ZipFileWriter() {
    // An unfinished archive is closed without a directory; buffered bytes are dropped.
    Close();
}

bool ZipFileWriter::Open(const std::string& path) {
    // Any file already open is closed first, its buffered bytes lost; the counters and entry list
    // start over only when the new file opens.
    Close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        systemError_ = errno;
        return false;
    }
    flushed_ = 0;
    buffer_.clear();
    buffer_.reserve(kGather);
    entries_.clear();
    return true;
}

void ZipFileWriter::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

void ZipFileWriter::ForgetKeys() {
    for (WrittenEntry& entry : entries_)
        OPENSSL_cleanse(&entry.keys, sizeof entry.keys);
}

// Writes at an explicit offset, so End can also patch a header already handed over; partial writes
// loop, EINTR retries, and a write of zero bytes counts as ENOSPC.
bool ZipFileWriter::WriteAt(std::uint64_t offset, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            systemError_ = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ZipFileWriter::Flush() {
    if (fd_ < 0)
        return false;
    if (buffer_.empty())
        return true;
    // The buffer always holds the bytes that follow flushed_, so it goes to that offset.
    if (!WriteAt(flushed_, buffer_))
        return false;
    flushed_ += buffer_.size();
    buffer_.clear();
    return true;
}

bool ZipFileWriter::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // The buffer may be left full; it is flushed only when more bytes arrive. Writing 2.5 MiB
        // into an empty buffer flushes twice and leaves 0.5 MiB gathered.
        if (buffer_.size() == kGather && !Flush())
            return false;
        const std::size_t take = std::min(size, kGather - buffer_.size());
        buffer_.insert(buffer_.end(), bytes, bytes + take);
        bytes += take;
        size -= take;
    }
    return true;
}

// Fixed part of 30 bytes, then name and extra fields; with zip64 both size fields read 0xffffffff
// and the zip64 field holds the file's size, then the stored size.
std::vector<unsigned char> ZipFileWriter::LocalHeader(const WrittenEntry& entry, bool zip64) const {
    std::vector<unsigned char> header;
    Bytes out{header};
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    DosTime(entry.modified, time, date);
    out.U32(kLocalSignature);
    out.U16(Needed(entry, zip64));
    out.U16(Flags(entry));
    out.U16(entry.encrypted ? kAesMethod : entry.method);
    out.U16(time);
    out.U16(date);
    out.U32(StoredCrc(entry));
    out.U32(zip64 ? kMax32 : static_cast<std::uint32_t>(entry.compressedSize));
    out.U32(zip64 ? kMax32 : static_cast<std::uint32_t>(entry.size));
    out.U16(static_cast<std::uint32_t>(entry.name.size()));
    out.U16(static_cast<std::uint32_t>(entry.extraBytes));
    out.Text(entry.name);
    if (zip64) {
        out.U16(kZip64Tag);
        out.U16(16);
        out.U64(entry.size);
        out.U64(entry.compressedSize);
    }
    CommonExtras(entry, out);
    return header;
}

// The zip64 field holds only the values that overflow, in the order size, stored size, offset: an
// entry whose header alone starts past 4 GiB gets one 8-byte value there.
std::vector<unsigned char> ZipFileWriter::CentralRecord(const WrittenEntry& entry) const {
    std::vector<unsigned char> zip64;
    Bytes big{zip64};
    if (entry.size >= kMax32)
        big.U64(entry.size);
    if (entry.compressedSize >= kMax32)
        big.U64(entry.compressedSize);
    if (entry.offset >= kMax32)
        big.U64(entry.offset);
    std::vector<unsigned char> record;
    Bytes out{record};
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    DosTime(entry.modified, time, date);
    std::vector<unsigned char> extras;
    Bytes extra{extras};
    if (!zip64.empty()) {
        extra.U16(kZip64Tag);
        extra.U16(static_cast<std::uint32_t>(zip64.size()));
        extras.insert(extras.end(), zip64.begin(), zip64.end());
    }
    CommonExtras(entry, extra);
    // The directory's comment field has two bytes, so longer comments are cut to 65535 bytes.
    const std::string comment = entry.comment.substr(0, kMax16);
    out.U32(kCentralSignature);
    out.U16(kMadeBy);
    out.U16(Needed(entry, !zip64.empty()));
    out.U16(Flags(entry));
    out.U16(entry.encrypted ? kAesMethod : entry.method);
    out.U16(time);
    out.U16(date);
    out.U32(StoredCrc(entry));
    out.U32(Clamp32(entry.compressedSize));
    out.U32(Clamp32(entry.size));
    out.U16(static_cast<std::uint32_t>(entry.name.size()));
    out.U16(static_cast<std::uint32_t>(extras.size()));
    out.U16(static_cast<std::uint32_t>(comment.size()));
    out.U16(0); // disk
    out.U16(0); // internal attributes
    const std::uint32_t mode = entry.folder ? 040755 : 0100644;
    // Unix mode in the upper 16 bits (040755 for folders, 0100644 for files), plus the directory
    // attribute bit 0x10 for folders.
    out.U32((mode << 16) | (entry.folder ? 0x10 : 0));
    out.U32(Clamp32(entry.offset));
    out.Text(entry.name);
    record.insert(record.end(), extras.begin(), extras.end());
    out.Text(comment);
    return record;
}

bool ZipFileWriter::Add(WrittenEntry entry, const unsigned char* data, std::size_t size) {
    // With all data at hand, the real sizes decide the zip64 form.
    const bool zip64 = entry.size >= kMax32 || entry.compressedSize >= kMax32;
    entry.offset = Offset();
    // The header's length does not depend on the value of extraBytes, so a first build measures
    // the extra fields and the second writes the header with that count; 30 is the fixed part.
    entry.extraBytes = static_cast<std::uint16_t>(LocalHeader(entry, zip64).size() - 30 - entry.name.size());
    const std::vector<unsigned char> header = LocalHeader(entry, zip64);
    if (!Write(header.data(), header.size()) || (size > 0 && !Write(data, size)))
        return false;
    entries_.push_back(std::move(entry));
    return true;
}

bool ZipFileWriter::Begin(WrittenEntry entry) {
    // The sizes are not known yet, so the expected size decides the zip64 form; the threshold
    // 0xf0000000 leaves room for the data to grow past its estimate before four bytes overflow.
    streamingZip64_ = entry.size >= kZip64From;
    entry.offset = Offset();
    // Placeholder until End supplies the real stored size.
    entry.compressedSize = 0;
    entry.extraBytes = static_cast<std::uint16_t>(LocalHeader(entry, streamingZip64_).size() - 30 - entry.name.size());
    const std::vector<unsigned char> header = LocalHeader(entry, streamingZip64_);
    if (!Write(header.data(), header.size()))
        return false;
    entries_.push_back(std::move(entry));
    streaming_ = true;
    return true;
}

bool ZipFileWriter::Append(const unsigned char* data, std::size_t size) {
    return streaming_ && Write(data, size);
}

bool ZipFileWriter::End(std::uint32_t crc, std::uint64_t size, std::uint64_t compressedSize) {
    if (!streaming_)
        return false;
    streaming_ = false;
    WrittenEntry& entry = entries_.back();
    entry.crc = crc;
    entry.size = size;
    entry.compressedSize = compressedSize;
    // What the header said it would hold must still be true: the version of the scheme and the zip64 form.
    const bool zip64 = size >= kMax32 || compressedSize >= kMax32;
    // EFBIG when the data outgrew a header written without zip64, or when the rebuilt header would
    // no longer fit the space the first one took.
    if ((zip64 && !streamingZip64_) || static_cast<std::size_t>(entry.extraBytes) + 30 + entry.name.size() !=
                                           LocalHeader(entry, streamingZip64_).size()) {
        systemError_ = EFBIG;
        return false;
    }
    const std::vector<unsigned char> header = LocalHeader(entry, streamingZip64_);
    // The header still lies in the buffer, and all its bytes with it since everything after the
    // entry's offset is gathered, so it is patched there.
    if (entry.offset >= flushed_) {
        std::copy(header.begin(), header.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(entry.offset - flushed_));
        return true;
    }
    // The header was already handed to the system, so it is rewritten in the file at its offset
    // once the buffer is out.
    return Flush() && WriteAt(entry.offset, header);
}

bool ZipFileWriter::Rollback(const Mark& mark) {
    streaming_ = false;
    // Entries are trimmed first; a mark with more entries than exist leaves the list as it is.
    entries_.resize(std::min(entries_.size(), mark.entries));
    // A mark inside the buffer only shortens it; one before flushed_ drops the buffer and moves
    // flushed_ back. A mark at 100 with 1 MiB flushed leaves flushed_ at 100 and the file cut
    // there.
    if (mark.offset >= flushed_) {
        buffer_.resize(static_cast<std::size_t>(mark.offset - flushed_));
    } else {
        buffer_.clear();
        flushed_ = mark.offset;
    }
    // A write the disk took only in part left bytes past what counts as written: they go too.
    if (::ftruncate(fd_, static_cast<off_t>(flushed_)) != 0) {
        systemError_ = errno;
        return false;
    }
    return true;
}

bool ZipFileWriter::Finish(const std::string& comment) {
    // The directory starts where the last entry ends, and its offset and size are measured from
    // the writes themselves.
    const std::uint64_t start = Offset();
    for (const WrittenEntry& entry : entries_) {
        const std::vector<unsigned char> record = CentralRecord(entry);
        if (!Write(record.data(), record.size()))
            return false;
    }
    const std::uint64_t size = Offset() - start;
    const std::uint64_t count = entries_.size();
    std::vector<unsigned char> end;
    Bytes out{end};
    // A zip64 end record and locator go before the end record when the count reaches 65535 or the
    // directory's offset or size reaches 4 GiB. The 44 is the record's length after its first 12
    // bytes, and the locator points back at the record, with one disk in all.
    if (count >= kMax16 || start >= kMax32 || size >= kMax32) {
        const std::uint64_t zip64End = Offset();
        out.U32(kZip64EndSignature);
        out.U64(44);
        out.U16(kMadeBy);
        out.U16(45);
        out.U32(0);
        out.U32(0);
        out.U64(count);
        out.U64(count);
        out.U64(size);
        out.U64(start);
        out.U32(kZip64LocatorSignature);
        out.U32(0);
        out.U64(zip64End);
        out.U32(1);
    }
    const std::string kept = comment.substr(0, kMax16);
    out.U32(kEndSignature);
    out.U16(0);
    out.U16(0);
    // Counts of 65535 or more read 0xffff here, the real count being in the zip64 record.
    out.U16(count >= kMax16 ? kMax16 : static_cast<std::uint32_t>(count));
    out.U16(count >= kMax16 ? kMax16 : static_cast<std::uint32_t>(count));
    out.U32(Clamp32(size));
    out.U32(Clamp32(start));
    out.U16(static_cast<std::uint32_t>(kept.size()));
    out.Text(kept);
    if (!Write(end.data(), end.size()) || !Flush())
        return false;
    // Data reaches the disk before the file counts as finished.
    if (::fsync(fd_) != 0) {
        systemError_ = errno;
        return false;
    }
    const int fd = fd_;
    // fd_ is cleared before close so that a later Close or the destructor never closes the number
    // again, even when close fails.
    fd_ = -1;
    if (::close(fd) != 0) {
        systemError_ = errno;
        return false;
    }
    return true;
}

} // namespace platform::zip
