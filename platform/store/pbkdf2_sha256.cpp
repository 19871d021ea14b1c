#include "platform/store/pbkdf2_sha256.h"

// The SHA-256 state functions are deprecated in OpenSSL 3 in favour of the digest contexts, whose copies cost
// more than the hashing here. They remain part of OpenSSL 3's interface.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform::store {

namespace {

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

// The SHA-256 states after the inner and the outer padded key: every HMAC of the derivation starts from one.
struct HmacStart {
    SHA256_CTX inner;
    SHA256_CTX outer;
};

HmacStart StartOf(std::string_view password) {
    std::array<unsigned char, SHA256_CBLOCK> key{};
    if (password.size() > key.size()) {
        SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
    } else {
        std::copy(password.begin(), password.end(), key.begin());
    }
    std::array<unsigned char, SHA256_CBLOCK> pad{};
    HmacStart start{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        pad[i] = static_cast<unsigned char>(key[i] ^ 0x36);
    }
    SHA256_Init(&start.inner);
    SHA256_Update(&start.inner, pad.data(), pad.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        pad[i] = static_cast<unsigned char>(key[i] ^ 0x5c);
    }
    SHA256_Init(&start.outer);
    SHA256_Update(&start.outer, pad.data(), pad.size());
    OPENSSL_cleanse(key.data(), key.size());
    OPENSSL_cleanse(pad.data(), pad.size());
    return start;
}

// The outer half of an HMAC: the inner context holds the message already.
void Finish(const HmacStart& start, SHA256_CTX& inner, Digest& mac) {
    SHA256_Final(mac.data(), &inner);
    SHA256_CTX outer = start.outer;
    SHA256_Update(&outer, mac.data(), mac.size());
    SHA256_Final(mac.data(), &outer);
    OPENSSL_cleanse(&outer, sizeof outer);
}

// T_i = U_1 ^ U_2 ^ ... ^ U_c, with U_1 = HMAC(salt || INT(i)) and U_j = HMAC(U_{j-1}).
Digest Block(const HmacStart& start, std::span<const unsigned char> salt, std::uint32_t index, int iterations) {
    const std::array<unsigned char, 4> count = {
        static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
        static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
    SHA256_CTX inner = start.inner;
    SHA256_Update(&inner, salt.data(), salt.size());
    SHA256_Update(&inner, count.data(), count.size());
    Digest u;
    Finish(start, inner, u);
    Digest t = u;
    for (int round = 1; round < iterations; ++round) {
        inner = start.inner;
        SHA256_Update(&inner, u.data(), u.size());
        Finish(start, inner, u);
        for (std::size_t i = 0; i < t.size(); ++i) {
            t[i] = static_cast<unsigned char>(t[i] ^ u[i]);
        }
    }
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(u.data(), u.size());
    return t;
}

} // namespace

bool Pbkdf2HmacSha256(std::string_view password, std::span<const unsigned char> salt, int iterations,
                      std::span<unsigned char> out) {
    if (iterations < 1) {
        return false;
    }
    HmacStart start = StartOf(password);
    std::uint32_t index = 1;
    for (std::size_t done = 0; done < out.size(); done += SHA256_DIGEST_LENGTH, ++index) {
        Digest block = Block(start, salt, index, iterations);
        const std::size_t take = std::min(block.size(), out.size() - done);
        std::copy_n(block.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(done));
        OPENSSL_cleanse(block.data(), block.size());
    }
    OPENSSL_cleanse(&start, sizeof start);
    return true;
}

} // namespace platform::store
