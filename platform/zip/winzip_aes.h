#pragma once

#include <openssl/sha.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::zip {

// Bytes the zip format's AES-256 scheme adds to an entry: the salt and the password check before the data,
// the authentication code after it.
inline constexpr std::size_t kAesSaltBytes = 16;
inline constexpr std::size_t kAesCheckBytes = 2;
inline constexpr std::size_t kAesMacBytes = 10;
inline constexpr std::size_t kAesHeaderBytes = kAesSaltBytes + kAesCheckBytes;
inline constexpr std::size_t kAesOverhead = kAesHeaderBytes + kAesMacBytes;

// What one entry's salt gives: the cipher key, the key of the authentication code and the password check.
struct AesKeys {
    std::array<unsigned char, 32> cipher{};
    std::array<unsigned char, 32> mac{};
    std::array<unsigned char, kAesCheckBytes> check{};
};

// The password made ready once for a whole run: the HMAC-SHA1 states after its padded key. Every entry has a
// salt of its own and so a key derivation of its own (1000 rounds); starting each round from these states
// costs two hash blocks per round instead of four, which is most of the work on many small files. Derive is
// safe on several threads at once.
class AesPassword {
public:
    explicit AesPassword(std::string_view password);
    ~AesPassword();
    AesPassword(const AesPassword&) = delete;
    AesPassword& operator=(const AesPassword&) = delete;

    AesKeys Derive(const unsigned char* salt) const;
    // The same keys without the processor's SHA instructions, as Derive computes them where they are missing.
    AesKeys DeriveWithoutShaExtensions(const unsigned char* salt) const;

private:
    SHA_CTX inner_{};
    SHA_CTX outer_{};
};

// The scheme's counter mode over a stream: the block number, from 1, as a little-endian 128-bit number,
// encrypted and laid over the data. (The crypto library's own counter mode counts big-endian.) The same call
// encrypts and decrypts.
class AesCounterMode {
public:
    explicit AesCounterMode(const AesKeys& keys);
    ~AesCounterMode();
    AesCounterMode(const AesCounterMode&) = delete;
    AesCounterMode& operator=(const AesCounterMode&) = delete;

    bool Ok() const { return context_ != nullptr; }
    bool Apply(unsigned char* data, std::size_t size);

private:
    void* context_ = nullptr;
    std::uint64_t counter_ = 1;
    std::array<unsigned char, 16> stream_{};
    std::size_t used_ = 16; // bytes of stream_ already laid over data
};

// HMAC-SHA1 under the entry's mac key, over a stream; the scheme keeps the first ten bytes.
class AesMac {
public:
    explicit AesMac(const AesKeys& keys);
    ~AesMac();
    AesMac(const AesMac&) = delete;
    AesMac& operator=(const AesMac&) = delete;

    void Update(const unsigned char* data, std::size_t size);
    std::array<unsigned char, kAesMacBytes> Final();

private:
    SHA_CTX inner_{};
    SHA_CTX outer_{};
};

// A fresh random salt; false when the system has no randomness to give.
bool FreshSalt(unsigned char* salt);

// Encrypts an entry's compressed data as the scheme stores it: a fresh salt, the password check, the data and
// the authentication code. keys receives what the salt gave, so that the archive can be read back without
// deriving them again. Done on the compressing threads, several entries at once. False when the crypto library
// fails.
bool EncryptAes256(const AesPassword& password, std::vector<unsigned char>& data, AesKeys& keys);

} // namespace platform::zip
