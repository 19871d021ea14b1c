#include "platform/store/owner_key.h"
#include "platform/store/pbkdf2_sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <span>
#include <vector>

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

// The engine's first read of a file fetches the cipher, the digest and the MAC it encrypts and signs pages
// with (its defaults: AES-256-CBC, HMAC-SHA512) and seeds the random generator for its IVs; that takes
// milliseconds, spent while the first window waits. Fetched here once, they come from the crypto library's
// cache at the first open.
void FetchEngineAlgorithms() {
    EVP_CIPHER_free(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
    EVP_MD_free(EVP_MD_fetch(nullptr, "SHA512", nullptr));
    EVP_MAC_free(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    unsigned char seed[1];
    RAND_bytes(seed, sizeof seed);
    OPENSSL_cleanse(seed, sizeof seed);
}

// The derivation started ahead of the first open, on its own thread, which then also readies the engine's
// algorithms.
std::string DeriveAhead(const std::string& ownerName) {
    std::string key = Derive(ownerName);
    FetchEngineAlgorithms();
    return key;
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

PendingKey KeyOf(const std::string& ownerName, bool ahead) {
    std::lock_guard guard(KeysLock());
    auto found = Keys().find(ownerName);
    if (found != Keys().end()) {
        return found->second;
    }
    PendingKey key = ahead ? std::async(std::launch::async, DeriveAhead, ownerName).share()
                           : std::async(std::launch::deferred, Derive, ownerName).share();
    Keys().emplace(ownerName, key);
    return key;
}

} // namespace

void StartKeyForOwner(const std::string& ownerName) {
    KeyOf(ownerName, true);
}

void FinishKeyDerivations() {
    std::vector<PendingKey> pending;
    {
        std::lock_guard guard(KeysLock());
        for (const auto& [owner, key] : Keys()) {
            pending.push_back(key);
        }
    }
    // Outside the lock: a derivation never takes it, but a caller of RawKeyForOwner may be waiting on it.
    for (const PendingKey& key : pending) {
        // A deferred one runs on the thread that asks for it, never on a thread of its own.
        if (key.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
            key.wait();
        }
    }
}

std::string RawKeyForOwner(const std::string& ownerName) {
    std::string key = KeyOf(ownerName, false).get();
    if (key.empty()) {
        // A failed derivation is not kept: the next open tries again.
        std::lock_guard guard(KeysLock());
        Keys().erase(ownerName);
    }
    return key;
}

} // namespace platform::store
