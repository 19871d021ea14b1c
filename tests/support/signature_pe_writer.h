#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavlo::test {

// A minimal Windows program: DOS header, PE header, an optional header (PE32, or PE32+ when asked) with 16
// data directories, and one .text section of 512 bytes whose code is a single return. Small enough to sign
// in milliseconds, complete enough for any PE reader.
std::vector<std::uint8_t> MinimalPe(bool pe32Plus);

constexpr std::size_t kMinimalPeCodeOffset = 0x200;

// The minimal PE32 with the bytes as the PKCS#7 data of its one WIN_CERTIFICATE, padded to 8 bytes and named
// by the certificate-table entry. Mutated signatures of the fixtures keep their image digest in this frame.
std::vector<std::uint8_t> MinimalPeWithSignature(const std::uint8_t* der, std::size_t size);

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// Little-endian access for fixtures that reshape a signed file.
std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t offset);
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);

} // namespace tavlo::test
