#include "platform/store/owner_key.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <map>
#include <mutex>

namespace platform::store {

namespace {

// Fixed for every file of this program: changing either makes every existing file unreadable.
constexpr unsigned char kSalt[] = "tavlo record store owner key 1";
constexpr int kIterations = 100000;
constexpr int kKeyBytes = 32;

std::string Derive(const std::string& ownerName) {
    unsigned char key[kKeyBytes];
    if (PKCS5_PBKDF2_HMAC(ownerName.data(), static_cast<int>(ownerName.size()), kSalt, sizeof kSalt - 1, kIterations,
                          EVP_sha256(), kKeyBytes, key) != 1) {
        return {};
    }
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "x'";
    for (unsigned char byte : key) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    OPENSSL_cleanse(key, sizeof key);
    return out + "'";
}

} // namespace

std::string RawKeyForOwner(const std::string& ownerName) {
    static std::mutex lock;
    static std::map<std::string, std::string> cache;
    std::lock_guard guard(lock);
    auto found = cache.find(ownerName);
    if (found != cache.end()) {
        return found->second;
    }
    std::string key = Derive(ownerName);
    if (!key.empty()) {
        cache.emplace(ownerName, key);
    }
    return key;
}

} // namespace platform::store
