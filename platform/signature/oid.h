#pragma once

#include <openssl/objects.h>

#include <string_view>

namespace platform::signature {

constexpr std::string_view kSpcIndirectData = "1.3.6.1.4.1.311.2.1.4";

// Compares by the dotted form, for the Authenticode types that OpenSSL has no NID for.
inline bool IsOid(const ASN1_OBJECT* object, std::string_view dotted) {
    char text[80];
    const int n = OBJ_obj2txt(text, sizeof text, object, 1);
    return n > 0 && n < static_cast<int>(sizeof text) && std::string_view(text) == dotted;
}

} // namespace platform::signature
