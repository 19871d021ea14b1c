#pragma once

#include <string>
#include <vector>

namespace platform::zip {

// Encrypts an entry's compressed data as the zip format's AES-256 scheme stores it: a fresh random salt,
// the two-byte password check, the data in AES counter mode under a key derived from the password and the
// salt, and the first ten bytes of an HMAC-SHA1 over the encrypted data. Done here, on the compressing
// threads, because the archive library encrypts on its one writing thread, sixteen bytes at a time. False
// when the crypto library fails.
bool EncryptAes256(const std::string& password, std::vector<unsigned char>& data);

// Bytes the scheme adds to an entry.
inline constexpr std::size_t kAesOverhead = 16 + 2 + 10;

} // namespace platform::zip
