#pragma once

#include "platform/zip/winzip_aes.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform::zip {

inline constexpr std::uint16_t kStored = 0;
inline constexpr std::uint16_t kDeflated = 8;

// One entry as the archive's directory holds it, and what reading it back needs.
struct WrittenEntry {
    std::string name; // "/" between parts, a folder's ending in "/"
    std::string comment;
    bool folder = false;
    std::uint16_t method = kDeflated; // of the data under the encryption
    bool encrypted = false;
    std::uint32_t crc = 0; // of the file's bytes; stored in the headers unless the scheme's version 2 hides it
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0; // as stored, the encryption's own bytes included
    std::uint64_t offset = 0;         // of the local header
    std::uint16_t extraBytes = 0;     // length of the local header's extra fields
    std::time_t modified = 0;
    AesKeys keys; // of an encrypted entry, to read it back without a second key derivation
};

// Writes a zip archive front to back into a file of its own, the entries one after the other and the directory
// at the end (zip64 records where sizes, offsets or the count need them). Writes are gathered and handed to the
// system in large pieces; a failed write keeps the system's error number. Entries written since a mark can be
// taken back, the file cut to where they began, so a folder that fails half-way leaves nothing of its own.
class ZipFileWriter {
public:
    ZipFileWriter() = default;
    ~ZipFileWriter();
    ZipFileWriter(const ZipFileWriter&) = delete;
    ZipFileWriter& operator=(const ZipFileWriter&) = delete;

    // Creates (or empties) the file.
    bool Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }

    // An entry whose stored data is all at hand.
    bool Add(WrittenEntry entry, const unsigned char* data, std::size_t size);
    // An entry whose data comes in pieces: its local header now, the data through Append, then End with what
    // only the end knows (the header is written again in place).
    bool Begin(WrittenEntry entry);
    bool Append(const unsigned char* data, std::size_t size);
    bool End(std::uint32_t crc, std::uint64_t size, std::uint64_t compressedSize);

    struct Mark {
        std::size_t entries = 0;
        std::uint64_t offset = 0;
    };
    Mark Here() const { return {entries_.size(), Offset()}; }
    // Takes back every entry written since the mark; false when the file cannot be cut.
    bool Rollback(const Mark& mark);
    // Hands everything gathered to the system.
    bool Flush();
    // The directory and the archive comment, then the file is flushed to the disk and closed.
    bool Finish(const std::string& comment);
    // Closes without finishing.
    void Close();
    // Clears the keys the entries kept for reading them back.
    void ForgetKeys();

    const std::vector<WrittenEntry>& Entries() const { return entries_; }
    std::uint64_t Offset() const { return flushed_ + buffer_.size(); }
    int fd() const { return fd_; }
    // The system's error number behind the last failure, 0 when it was none of the system's.
    int SystemError() const { return systemError_; }

private:
    bool Write(const void* data, std::size_t size);
    bool WriteAt(std::uint64_t offset, const std::vector<unsigned char>& bytes);
    std::vector<unsigned char> LocalHeader(const WrittenEntry& entry, bool zip64) const;
    std::vector<unsigned char> CentralRecord(const WrittenEntry& entry) const;

    int fd_ = -1;
    std::uint64_t flushed_ = 0;
    std::vector<unsigned char> buffer_;
    std::vector<WrittenEntry> entries_;
    bool streaming_ = false;
    bool streamingZip64_ = false;
    int systemError_ = 0;
};

} // namespace platform::zip
