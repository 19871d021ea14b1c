#include "platform/zip/winzip_aes.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <memory>

namespace platform::zip {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kCheckBytes = 2;
constexpr int kMacBytes = 10;
constexpr int kIterations = 1000;
constexpr std::size_t kBlock = 16;
constexpr std::size_t kChunkBlocks = 256;

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// The scheme's counter mode: the block number, from 1, as a little-endian 128-bit number, encrypted and laid
// over the data. (The crypto library's own counter mode counts big-endian.)
bool ApplyCounterMode(const unsigned char* key, unsigned char* data, std::size_t size) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key, nullptr) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    std::array<unsigned char, kChunkBlocks * kBlock> counters{};
    std::array<unsigned char, kChunkBlocks * kBlock> stream{};
    std::uint64_t counter = 1;
    for (std::size_t done = 0; done < size;) {
        const std::size_t chunk = std::min(size - done, counters.size());
        const std::size_t blocks = (chunk + kBlock - 1) / kBlock;
        counters.fill(0);
        for (std::size_t b = 0; b < blocks; ++b, ++counter) {
            for (std::size_t k = 0; k < 8; ++k)
                counters[b * kBlock + k] = static_cast<unsigned char>(counter >> (8 * k));
        }
        int written = 0;
        if (EVP_EncryptUpdate(context.get(), stream.data(), &written, counters.data(),
                              static_cast<int>(blocks * kBlock)) != 1)
            return false;
        for (std::size_t i = 0; i < chunk; ++i)
            data[done + i] ^= stream[i];
        done += chunk;
    }
    return true;
}

} // namespace

bool EncryptAes256(const std::string& password, std::vector<unsigned char>& data) {
    std::array<unsigned char, kSaltBytes> salt{};
    std::array<unsigned char, 2 * kKeyBytes + kCheckBytes> keys{};
    if (RAND_bytes(salt.data(), kSaltBytes) != 1 ||
        PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(), kSaltBytes, kIterations,
                               static_cast<int>(keys.size()), keys.data()) != 1)
        return false;
    if (!ApplyCounterMode(keys.data(), data.data(), data.size()))
        return false;
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int macSize = 0;
    if (HMAC(EVP_sha1(), keys.data() + kKeyBytes, kKeyBytes, data.data(), data.size(), mac.data(), &macSize) == nullptr)
        return false;
    std::vector<unsigned char> stored;
    stored.reserve(data.size() + kAesOverhead);
    stored.insert(stored.end(), salt.begin(), salt.end());
    stored.insert(stored.end(), keys.begin() + 2 * kKeyBytes, keys.end());
    stored.insert(stored.end(), data.begin(), data.end());
    stored.insert(stored.end(), mac.begin(), mac.begin() + kMacBytes);
    data.swap(stored);
    OPENSSL_cleanse(keys.data(), keys.size());
    return true;
}

} // namespace platform::zip
