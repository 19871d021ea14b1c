#include "platform/store/owner_key.h"
#include "platform/store/pbkdf2_sha256.h"

#include <openssl/crypto.h>

#include <future>
#include <span>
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
    if (!Pbkdf2HmacSha256(ownerName, std::span(kSalt, sizeof kSalt - 1), kIterations, key)) {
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

namespace {

using PendingKey = std::shared_future<std::string>;

std::mutex& KeysLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, PendingKey>& Keys() {
    static std::map<std::string, PendingKey> keys;
    return keys;
}

PendingKey KeyOf(const std::string& ownerName, std::launch how) {
    std::lock_guard guard(KeysLock());
    auto found = Keys().find(ownerName);
    if (found != Keys().end()) {
        return found->second;
    }
    PendingKey key = std::async(how, Derive, ownerName).share();
    Keys().emplace(ownerName, key);
    return key;
}

} // namespace

void StartKeyForOwner(const std::string& ownerName) {
    KeyOf(ownerName, std::launch::async);
}

std::string RawKeyForOwner(const std::string& ownerName) {
    std::string key = KeyOf(ownerName, std::launch::deferred).get();
    if (key.empty()) {
        // A failed derivation is not kept: the next open tries again.
        std::lock_guard guard(KeysLock());
        Keys().erase(ownerName);
    }
    return key;
}

} // namespace platform::store
