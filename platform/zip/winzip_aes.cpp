// The SHA-1 state functions are deprecated in OpenSSL 3 in favour of the digest contexts, whose copies cost
// more than the hashing of a key derivation. They remain part of OpenSSL 3's interface. (Set before the header,
// which declares them too.)
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/zip/winzip_aes.h"

#include "platform/zip/pbkdf2_sha_extensions.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

namespace platform::zip {

namespace {

constexpr int kRounds = 1000;
constexpr std::size_t kBlock = 16;
constexpr std::size_t kDigest = SHA_DIGEST_LENGTH;

void PaddedKey(const unsigned char* key, std::size_t size, unsigned char pad, SHA_CTX& state) {
    std::array<unsigned char, SHA_CBLOCK> block{};
    std::copy(key, key + size, block.begin());
    for (unsigned char& byte : block)
        byte = static_cast<unsigned char>(byte ^ pad);
    SHA1_Init(&state);
    SHA1_Update(&state, block.data(), block.size());
    OPENSSL_cleanse(block.data(), block.size());
}

} // namespace

AesPassword::AesPassword(std::string_view password) {
    std::array<unsigned char, kDigest> hashed{};
    const auto* key = reinterpret_cast<const unsigned char*>(password.data());
    std::size_t size = password.size();
    if (size > SHA_CBLOCK) {
        SHA1(key, size, hashed.data());
        key = hashed.data();
        size = hashed.size();
    }
    PaddedKey(key, size, 0x36, inner_);
    PaddedKey(key, size, 0x5c, outer_);
    OPENSSL_cleanse(hashed.data(), hashed.size());
}

AesPassword::~AesPassword() {
    OPENSSL_cleanse(&inner_, sizeof inner_);
    OPENSSL_cleanse(&outer_, sizeof outer_);
}

namespace {

// Every message the derivation hashes is 20 bytes long (the salt with the block number, then each round's
// digest), so each of its hashes is one block after the padded key: the message, the padding and the length
// of key block and message together in bits (84 bytes, 672 bits).
using HashBlock = std::array<unsigned char, SHA_CBLOCK>;

HashBlock PaddedMessageBlock() {
    HashBlock block{};
    block[kDigest] = 0x80;
    block[SHA_CBLOCK - 2] = 0x02;
    block[SHA_CBLOCK - 1] = 0xa0;
    return block;
}

// The hash of the 20 bytes at the front of block, started from start; the digest replaces them.
void HashInPlace(const SHA_CTX& start, HashBlock& block) {
    SHA_CTX state = start;
    SHA1_Transform(&state, block.data());
    const std::array<SHA_LONG, 5> words{state.h0, state.h1, state.h2, state.h3, state.h4};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const SHA_LONG word = words[i];
        block[4 * i] = static_cast<unsigned char>(word >> 24);
        block[4 * i + 1] = static_cast<unsigned char>(word >> 16);
        block[4 * i + 2] = static_cast<unsigned char>(word >> 8);
        block[4 * i + 3] = static_cast<unsigned char>(word);
    }
    OPENSSL_cleanse(&state, sizeof state);
}

// The keys in the order the scheme takes them from the derived bytes; the bytes are cleared.
AesKeys KeysOf(std::array<unsigned char, 4 * kDigest>& derived) {
    AesKeys keys;
    std::copy(derived.begin(), derived.begin() + 32, keys.cipher.begin());
    std::copy(derived.begin() + 32, derived.begin() + 64, keys.mac.begin());
    std::copy(derived.begin() + 64, derived.begin() + 66, keys.check.begin());
    OPENSSL_cleanse(derived.data(), derived.size());
    return keys;
}

} // namespace

// PBKDF2-HMAC-SHA1 of 66 bytes: T_i = U_1 ^ ... ^ U_1000, U_1 = HMAC(salt || INT(i)), U_j = HMAC(U_{j-1}).
// Each HMAC is then two hash blocks: the inner one from the padded key's state, the outer one over its digest.
AesKeys AesPassword::Derive(const unsigned char* salt) const {
    std::array<unsigned char, 4 * kDigest> derived{};
    const std::array<std::uint32_t, 5> inner{inner_.h0, inner_.h1, inner_.h2, inner_.h3, inner_.h4};
    const std::array<std::uint32_t, 5> outer{outer_.h0, outer_.h1, outer_.h2, outer_.h3, outer_.h4};
    if (DeriveWithShaExtensions(inner.data(), outer.data(), salt, derived.data()))
        return KeysOf(derived);
    return DeriveWithoutShaExtensions(salt);
}

AesKeys AesPassword::DeriveWithoutShaExtensions(const unsigned char* salt) const {
    std::array<unsigned char, 4 * kDigest> derived{};
    HashBlock block = PaddedMessageBlock();
    for (std::uint32_t index = 1; index <= 4; ++index) {
        std::copy(salt, salt + kAesSaltBytes, block.begin());
        block[kAesSaltBytes] = 0;
        block[kAesSaltBytes + 1] = 0;
        block[kAesSaltBytes + 2] = 0;
        block[kAesSaltBytes + 3] = static_cast<unsigned char>(index);
        unsigned char* t = derived.data() + (index - 1) * kDigest;
        for (int round = 0; round < kRounds; ++round) {
            HashInPlace(inner_, block);
            HashInPlace(outer_, block);
            for (std::size_t k = 0; k < kDigest; ++k)
                t[k] = static_cast<unsigned char>(t[k] ^ block[k]);
        }
    }
    OPENSSL_cleanse(block.data(), block.size());
    return KeysOf(derived);
}

AesCounterMode::AesCounterMode(const AesKeys& keys) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (context == nullptr)
        return;
    if (EVP_EncryptInit_ex(context, EVP_aes_256_ecb(), nullptr, keys.cipher.data(), nullptr) != 1) {
        EVP_CIPHER_CTX_free(context);
        return;
    }
    EVP_CIPHER_CTX_set_padding(context, 0);
    context_ = context;
}

AesCounterMode::~AesCounterMode() {
    EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(context_));
    OPENSSL_cleanse(stream_.data(), stream_.size());
}

bool AesCounterMode::Apply(unsigned char* data, std::size_t size) {
    if (context_ == nullptr)
        return false;
    auto* context = static_cast<EVP_CIPHER_CTX*>(context_);
    constexpr std::size_t kChunkBlocks = 256;
    std::array<unsigned char, kChunkBlocks * kBlock> counters{};
    std::array<unsigned char, kChunkBlocks * kBlock> stream{};
    std::size_t done = 0;
    // What is left of the last block's stream first, then whole chunks of blocks.
    while (done < size && used_ < kBlock)
        data[done++] ^= stream_[used_++];
    while (done < size) {
        const std::size_t blocks = std::min(kChunkBlocks, (size - done + kBlock - 1) / kBlock);
        counters.fill(0);
        for (std::size_t b = 0; b < blocks; ++b, ++counter_) {
            for (std::size_t k = 0; k < 8; ++k)
                counters[b * kBlock + k] = static_cast<unsigned char>(counter_ >> (8 * k));
        }
        int written = 0;
        if (EVP_EncryptUpdate(context, stream.data(), &written, counters.data(), static_cast<int>(blocks * kBlock)) !=
            1)
            return false;
        const std::size_t take = std::min(size - done, blocks * kBlock);
        for (std::size_t i = 0; i < take; ++i)
            data[done + i] ^= stream[i];
        done += take;
        // A block only partly used keeps the rest of its stream for the next call.
        const std::size_t tail = take % kBlock;
        if (tail != 0) {
            std::copy(stream.begin() + static_cast<std::ptrdiff_t>(take - tail),
                      stream.begin() + static_cast<std::ptrdiff_t>(take - tail + kBlock), stream_.begin());
            used_ = tail;
        }
    }
    OPENSSL_cleanse(stream.data(), stream.size());
    return true;
}

AesMac::AesMac(const AesKeys& keys) {
    PaddedKey(keys.mac.data(), keys.mac.size(), 0x36, inner_);
    PaddedKey(keys.mac.data(), keys.mac.size(), 0x5c, outer_);
}

AesMac::~AesMac() {
    OPENSSL_cleanse(&inner_, sizeof inner_);
    OPENSSL_cleanse(&outer_, sizeof outer_);
}

void AesMac::Update(const unsigned char* data, std::size_t size) {
    SHA1_Update(&inner_, data, size);
}

std::array<unsigned char, kAesMacBytes> AesMac::Final() {
    std::array<unsigned char, kDigest> mac{};
    SHA1_Final(mac.data(), &inner_);
    SHA1_Update(&outer_, mac.data(), mac.size());
    SHA1_Final(mac.data(), &outer_);
    std::array<unsigned char, kAesMacBytes> kept{};
    std::copy(mac.begin(), mac.begin() + kAesMacBytes, kept.begin());
    return kept;
}

bool FreshSalt(unsigned char* salt) {
    return RAND_bytes(salt, static_cast<int>(kAesSaltBytes)) == 1;
}

bool EncryptAes256(const AesPassword& password, std::vector<unsigned char>& data, AesKeys& keys) {
    std::vector<unsigned char> stored(kAesHeaderBytes + data.size() + kAesMacBytes);
    if (!FreshSalt(stored.data()))
        return false;
    keys = password.Derive(stored.data());
    std::copy(keys.check.begin(), keys.check.end(), stored.begin() + kAesSaltBytes);
    if (!data.empty())
        std::memcpy(stored.data() + kAesHeaderBytes, data.data(), data.size());
    unsigned char* cipher = stored.data() + kAesHeaderBytes;
    AesCounterMode counter(keys);
    if (!counter.Apply(cipher, data.size()))
        return false;
    AesMac mac(keys);
    mac.Update(cipher, data.size());
    const auto code = mac.Final();
    std::copy(code.begin(), code.end(), stored.end() - kAesMacBytes);
    data.swap(stored);
    return true;
}

} // namespace platform::zip
