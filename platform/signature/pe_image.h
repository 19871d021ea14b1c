#pragma once

// Reads the parts of a PE file that Authenticode covers: where the checksum field and the certificate-table
// directory entry lie, and where the certificate table is. Every offset is checked against the file's size.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace platform::signature {

using Bytes = std::span<const std::uint8_t>;

struct PeLayout {
    std::size_t checksumOffset = 0;  // the 4-byte checksum field of the optional header
    std::size_t certEntryOffset = 0; // the 8-byte data directory entry 4 (the certificate table)
    std::size_t headersEnd = 0;      // first byte after the section table
    std::size_t certTableOffset = 0; // 0 with certTableSize 0: the file carries no signature
    std::size_t certTableSize = 0;
    bool signedImage() const { return certTableSize != 0; }
};

struct PeError {
    std::string text; // a sentence naming the fault, without line end
};

std::variant<PeLayout, PeError> ParsePe(Bytes file);

// The DER bytes of the PKCS#7 signed data of the one WIN_CERTIFICATE entry, or the reason the certificate
// table is not acceptable (anything after it in the file, a second entry, bytes beyond the entry's padding).
std::variant<Bytes, PeError> SignatureBlob(Bytes file, const PeLayout& layout);

// Reads a little-endian value; the caller has checked that the bytes lie inside the file.
std::uint32_t ReadU32(Bytes file, std::size_t offset);
std::uint16_t ReadU16(Bytes file, std::size_t offset);

} // namespace platform::signature
