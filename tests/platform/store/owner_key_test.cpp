#include "platform/store/owner_key.h"
#include "platform/store/pbkdf2_sha256.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

using platform::store::Pbkdf2HmacSha256;

std::string Hex(const std::vector<unsigned char>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<unsigned char> Ours(const std::string& password, const std::string& salt, int iterations,
                                std::size_t length) {
    std::vector<unsigned char> out(length);
    const std::vector<unsigned char> saltBytes = Bytes(salt);
    EXPECT_TRUE(Pbkdf2HmacSha256(password, saltBytes, iterations, out));
    return out;
}

std::vector<unsigned char> Library(const std::string& password, const std::string& salt, int iterations,
                                   std::size_t length) {
    std::vector<unsigned char> out(length);
    const std::vector<unsigned char> saltBytes = Bytes(salt);
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), saltBytes.data(),
                                static_cast<int>(saltBytes.size()), iterations, EVP_sha256(), static_cast<int>(length),
                                out.data()),
              1);
    return out;
}

// The published PBKDF2-HMAC-SHA256 vectors (RFC 7914, section 11).
TEST(Pbkdf2HmacSha256Test, GivesThePublishedVectors) {
    EXPECT_EQ(Hex(Ours("passwd", "salt", 1, 64)), "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                                  "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(Hex(Ours("Password", "NaCl", 80000, 64)),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

// The boundaries where HMAC and PBKDF2 change course: a key longer than a SHA-256 block is hashed first, a
// salt may fill or cross a block, and an output not a multiple of the digest takes part of the last block.
TEST(Pbkdf2HmacSha256Test, AgreesWithTheLibraryAtEveryBoundary) {
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        std::size_t length;
    };
    const std::vector<Case> cases = {
        {"", "", 1, 32},
        {"a", "tuz", 2, 1},
        {std::string(63, 'k'), std::string(55, 's'), 3, 31},
        {std::string(64, 'k'), std::string(56, 's'), 3, 32},
        {std::string(65, 'k'), std::string(64, 's'), 5, 33},
        {std::string(200, 'k'), std::string(130, 's'), 7, 100},
        {"Örnek Ticaret A.Ş. İğdır", "tavlo record store owner key 1", 1000, 32},
        {std::string("nul\0inside", 10), std::string("\0\xff", 2), 4, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.size());
        EXPECT_EQ(Hex(Ours(c.password, c.salt, c.iterations, c.length)),
                  Hex(Library(c.password, c.salt, c.iterations, c.length)));
    }
}

TEST(Pbkdf2HmacSha256Test, RefusesARoundCountBelowOne) {
    std::vector<unsigned char> out(32, 0xAA);
    const std::vector<unsigned char> salt = Bytes("tuz");
    EXPECT_FALSE(Pbkdf2HmacSha256("x", salt, 0, out));
    EXPECT_FALSE(Pbkdf2HmacSha256("x", salt, -5, out));
}

// Every record file of an installation is encrypted under this key: a change of salt, round count or form
// would make all of them unreadable, so the keys of two owner names are pinned here.
TEST(OwnerKeyTest, StaysTheKeyExistingFilesWereWrittenWith) {
    EXPECT_EQ(platform::store::RawKeyForOwner("olcum-sahibi"),
              "x'E90550CF5F64506B611A8863E9E5794D92C5C8F37852C4563A62732E07C01FF9'");
    platform::store::StartKeyForOwner("Örnek Ticaret A.Ş.");
    EXPECT_EQ(platform::store::RawKeyForOwner("Örnek Ticaret A.Ş."),
              "x'615630878D8230E0BA94D51BE715AAC4FAE7E082A84899403D08B4AB8C50DFDC'");
}

} // namespace
