#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace platform::store {

// PBKDF2 with HMAC-SHA256 (RFC 8018), the same bytes as OpenSSL's PKCS5_PBKDF2_HMAC, in about half its time:
// the two padded HMAC keys are hashed once and their SHA-256 states copied per round, where the library
// copies whole digest contexts twice per round. The key of every record file is derived this way at the
// start, before the first list can show. Fills all of out; false only when the iteration count is below 1.
bool Pbkdf2HmacSha256(std::string_view password, std::span<const unsigned char> salt, int iterations,
                      std::span<unsigned char> out);

} // namespace platform::store
