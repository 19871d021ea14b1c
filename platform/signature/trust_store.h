#pragma once

#include "platform/signature/ossl.h"

#include <ctime>
#include <optional>
#include <string>
#include <variant>

namespace platform::signature {

// A fresh store of the trusted roots: the PEM file, or the system's default store when the path is empty.
// Answers the reason when the file cannot be read or holds no certificate.
std::variant<StorePtr, std::string> LoadTrustStore(const std::string& pemPath);

// Builds and checks the chain from the certificate through the untrusted ones to a root of the store, valid
// at the given time (now when none). Empty when it holds, else OpenSSL's reason.
std::string CheckChain(X509_STORE* store, X509* certificate, STACK_OF(X509) * untrusted, std::optional<std::time_t> at);

// Seconds since 1970 of an ASN.1 time; none when it cannot be read.
std::optional<std::time_t> ToTimeT(const ASN1_TIME* time);

} // namespace platform::signature
