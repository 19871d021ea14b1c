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

// What the chain's end certificate is used for.
//  CodeSigning: every certificate of the chain that restricts its extended usage allows code signing (or any
//  usage), the certificate's key usage, where present, allows digital signatures, and it is no CA itself.
//  TimeStamping: OpenSSL's time-stamping purpose, as for RFC 3161 tokens: time-stamping as the one extended
//  usage, marked critical, and a key usage for signatures only.
enum class ChainUse { CodeSigning, TimeStamping };

// Builds and checks the chain from the certificate through the untrusted ones to a root of the store, valid
// at the given time, for the given use. Empty when it holds, else the reason (OpenSSL's words for its own
// checks).
std::string CheckChain(X509_STORE* store, X509* certificate, STACK_OF(X509) * untrusted, std::time_t at, ChainUse use);

// Seconds since 1970 of an ASN.1 time; none when it cannot be read.
std::optional<std::time_t> ToTimeT(const ASN1_TIME* time);

} // namespace platform::signature
