/*
 * Two ImageSource kinds. MemoryImage serves ranges of bytes already in memory. DescriptorImage
 * reads from an open descriptor with pread, so it keeps no file position of its own. Read copies a
 * range, and Stream hands a range to a sink, stopping as soon as the sink answers false. OpenImage
 * records the size and modification time, so Unchanged can later tell whether the file was altered
 * while it was checked.
 */
#include "platform/signature/image_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::signature {

namespace {

// Large enough that the system calls cost nothing beside the hashing, small enough to stay in the caches.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// pread may return fewer bytes than asked, so the loop advances and asks again.
bool ReadAt(int descriptor, std::uint8_t* into, std::size_t length, std::uint64_t offset) {
    while (length > 0) {
        const ssize_t n = ::pread(descriptor, into, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // an error, or the file became shorter than it was
        into += n;
        length -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

std::int64_t ModifiedNs(const struct stat& status) {
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

} // namespace

// The bound compares length with size minus offset, so offset plus length cannot overflow. With
// size 100, offset 90 and length 20, 20 > 10 fails.
bool MemoryImage::Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) const {
    if (offset > bytes_.size() || length > bytes_.size() - offset)
        return false;
    const Bytes piece = bytes_.subspan(static_cast<std::size_t>(offset), length);
    out.assign(piece.begin(), piece.end());
    return true;
}

// Memory is handed to the sink in a single call for the whole range.
bool MemoryImage::Stream(std::uint64_t offset, std::uint64_t length, const std::function<bool(Bytes)>& sink) const {
    if (offset > bytes_.size() || length > bytes_.size() - offset)
        return false;
    return sink(bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
}

// There is no bound check here: a range past the end makes ReadAt fail, and out keeps its resized
// length.
bool DescriptorImage::Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) const {
    out.resize(length);
    return ReadAt(descriptor_, out.data(), length, offset);
}

bool DescriptorImage::Stream(std::uint64_t offset, std::uint64_t length, const std::function<bool(Bytes)>& sink) const {
    // The buffer holds at most 1 MiB, less for a shorter range. A length of 0 never calls the sink
    // and answers true.
    std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min<std::uint64_t>(length, kPieceBytes)));
    while (length > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, piece.size()));
        if (!ReadAt(descriptor_, piece.data(), n, offset) || !sink(Bytes(piece.data(), n)))
            return false;
        offset += n;
        length -= n;
    }
    return true;
}

// Size and modification time in nanoseconds must both match; a change that keeps both is not seen.
bool DescriptorImage::Unchanged() const {
    struct stat status {};
    return ::fstat(descriptor_, &status) == 0 && static_cast<std::uint64_t>(status.st_size) == size_ &&
           ModifiedNs(status) == modifiedNs_;
}

std::variant<DescriptorImage, std::string> OpenImage(int descriptor) {
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return std::string("The file cannot be read: ") + std::strerror(descriptor < 0 ? EBADF : errno);
    if (!S_ISREG(status.st_mode))
        return std::string("The name does not name a file");
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
    // POSIX_FADV_SEQUENTIAL asks for read-ahead; its answer is not checked.
    return DescriptorImage(descriptor, static_cast<std::uint64_t>(status.st_size), ModifiedNs(status));
}

} // namespace platform::signature
