#pragma once

// Reads the parts of a PE file that Authenticode covers: where the checksum field and the certificate-table
// directory entry lie, and where the certificate table is. Every offset is checked against the file's size,
// and nothing the program loader maps may lie in the certificate table, which the image hash leaves out.

#include "platform/signature/image_source.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::signature {

struct PeLayout {
    std::size_t fileSize = 0;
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

std::variant<PeLayout, PeError> ParsePe(const ImageSource& file);
std::variant<PeLayout, PeError> ParsePe(Bytes file);

// The DER bytes of the PKCS#7 signed data of the one WIN_CERTIFICATE entry, or the reason the certificate
// table is not acceptable (anything after it in the file, a second entry, bytes beyond the entry's padding).
std::variant<std::vector<std::uint8_t>, PeError> SignatureBlob(const ImageSource& file, const PeLayout& layout);

// Reads a little-endian value; the caller has checked that the bytes lie inside.
std::uint32_t ReadU32(Bytes bytes, std::size_t offset);
std::uint16_t ReadU16(Bytes bytes, std::size_t offset);

} // namespace platform::signature
