#include "platform/zip/winzip_aes.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform::zip;

// The key derivation from the password's prepared states (on the processor's SHA instructions where it has
// them) gives what the crypto library's own PBKDF2 gives, for short and long passwords and any salt.
TEST(WinZipAesTest, KeysAreThoseOfTheStandardDerivation) {
    const std::string passwords[] = {
        "", "a", "Çok gizli bordro 2024", std::string(64, 'x'), std::string(65, 'y') + "ğüşİ", std::string(200, 'z')};
    for (const std::string& password : passwords) {
        const AesPassword prepared(password);
        for (int seed = 0; seed < 3; ++seed) {
            unsigned char salt[kAesSaltBytes];
            for (std::size_t i = 0; i < sizeof salt; ++i)
                salt[i] = static_cast<unsigned char>(seed * 37 + static_cast<int>(i) * 11);
            unsigned char expected[66];
            ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt, sizeof salt,
                                             1000, sizeof expected, expected),
                      1);
            for (const AesKeys& keys : {prepared.Derive(salt), prepared.DeriveWithoutShaExtensions(salt)}) {
                EXPECT_EQ(std::string(keys.cipher.begin(), keys.cipher.end()), std::string(expected, expected + 32))
                    << password.size();
                EXPECT_EQ(std::string(keys.mac.begin(), keys.mac.end()), std::string(expected + 32, expected + 64));
                EXPECT_EQ(std::string(keys.check.begin(), keys.check.end()), std::string(expected + 64, expected + 66));
            }
        }
    }
}

// Counter mode over pieces of any length gives what it gives over the whole, and undoes itself.
TEST(WinZipAesTest, CounterModeOverPiecesIsTheSameAsOverTheWhole) {
    AesKeys keys;
    for (std::size_t i = 0; i < keys.cipher.size(); ++i)
        keys.cipher[i] = static_cast<unsigned char>(i * 7 + 1);
    std::string plain(5000, '\0');
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(i * 13);
    std::string whole = plain;
    AesCounterMode one(keys);
    ASSERT_TRUE(one.Apply(reinterpret_cast<unsigned char*>(whole.data()), whole.size()));
    std::string pieces = plain;
    AesCounterMode many(keys);
    for (std::size_t at = 0, step = 1; at < pieces.size(); at += step, step = step * 3 % 4097 + 1) {
        const std::size_t n = std::min(step, pieces.size() - at);
        ASSERT_TRUE(many.Apply(reinterpret_cast<unsigned char*>(pieces.data() + at), n));
    }
    EXPECT_EQ(pieces, whole);
    EXPECT_NE(whole, plain);
    AesCounterMode back(keys);
    ASSERT_TRUE(back.Apply(reinterpret_cast<unsigned char*>(whole.data()), whole.size()));
    EXPECT_EQ(whole, plain);
}

} // namespace
