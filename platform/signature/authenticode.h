#pragma once

// The Authenticode structure inside the certificate table: PKCS#7 signed data whose content is an
// SpcIndirectDataContent that carries the digest of the PE image.

#include "platform/signature/ossl.h"
#include "platform/signature/pe_image.h"

#include <string>
#include <variant>
#include <vector>

namespace platform::signature {

struct Authenticode {
    Pkcs7Ptr pkcs7;
    PKCS7_SIGNER_INFO* signer = nullptr; // owned by pkcs7: the one signer
    X509* signerCertificate = nullptr;   // owned by pkcs7
    const EVP_MD* digestType = nullptr;  // the image digest's algorithm
    std::vector<std::uint8_t> imageDigest;
    Bytes signedContent; // inside pkcs7: the SpcIndirectDataContent without its tag and length, as signed
};

// Reads the signed data and checks its shape: one signer whose certificate is present, the indirect-data
// content for a PE image, a digest algorithm of the SHA family. Answers the reason when any of this fails.
std::variant<Authenticode, std::string> ReadAuthenticode(Bytes der);

// The digest for an algorithm of the SHA family (SHA-1, SHA-256, SHA-384, SHA-512); null for any other.
const EVP_MD* ShaDigest(const ASN1_OBJECT* algorithm);

} // namespace platform::signature
