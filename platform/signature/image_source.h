#pragma once

// Where the verifier reads a program from: bytes already in memory (tests, the fuzz targets) or one open file,
// read piece by piece with pread so that memory does not grow with the file and every piece comes from the
// same open file, whatever its name holds by then.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace platform::signature {

using Bytes = std::span<const std::uint8_t>;

class ImageSource {
public:
    virtual ~ImageSource() = default;
    virtual std::uint64_t size() const = 0;
    // The bytes at offset, exactly length of them; false when they cannot be read in full. The caller has
    // checked that they lie inside size().
    virtual bool Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) const = 0;
    // Hands the bytes from offset on to sink in pieces; false when a piece cannot be read or sink refuses one.
    virtual bool Stream(std::uint64_t offset, std::uint64_t length, const std::function<bool(Bytes)>& sink) const = 0;
};

class MemoryImage final : public ImageSource {
public:
    explicit MemoryImage(Bytes bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) const override;
    bool Stream(std::uint64_t offset, std::uint64_t length, const std::function<bool(Bytes)>& sink) const override;

private:
    Bytes bytes_;
};

// An open regular file; the descriptor stays the caller's.
class DescriptorImage final : public ImageSource {
public:
    std::uint64_t size() const override { return size_; }
    bool Read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out) const override;
    bool Stream(std::uint64_t offset, std::uint64_t length, const std::function<bool(Bytes)>& sink) const override;
    // Whether the file still has the size and modification time it had when it was opened: a file written to
    // while it was checked was checked in part only.
    bool Unchanged() const;

private:
    friend std::variant<DescriptorImage, std::string> OpenImage(int descriptor);
    DescriptorImage(int descriptor, std::uint64_t size, std::int64_t modifiedNs)
        : descriptor_(descriptor), size_(size), modifiedNs_(modifiedNs) {}
    int descriptor_;
    std::uint64_t size_;
    std::int64_t modifiedNs_;
};

// The file behind a descriptor, or the reason it cannot be checked (not a regular file, cannot be read).
std::variant<DescriptorImage, std::string> OpenImage(int descriptor);

} // namespace platform::signature
