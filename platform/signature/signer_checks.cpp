#include "platform/signature/signer_checks.h"

#include "platform/signature/openssl_errors.h"

#include <openssl/x509v3.h>

namespace platform::signature {

std::string CheckSignerSignature(const Authenticode& authenticode) {
    BioPtr content(
        BIO_new_mem_buf(authenticode.signedContent.data(), static_cast<int>(authenticode.signedContent.size())));
    if (!content)
        return "The signature cannot be checked: " + LastOpenSslError();
    // The chain is checked separately, at the timestamp's time; here only the signature itself.
    const int flags = PKCS7_NOVERIFY | PKCS7_BINARY;
    if (PKCS7_verify(authenticode.pkcs7.get(), nullptr, nullptr, content.get(), nullptr, flags) != 1)
        return "The signature does not match the signed data: " + LastOpenSslError();
    return {};
}

bool HasExtendedKeyUsage(X509* certificate, std::uint32_t usage) {
    if (!(X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE))
        return false;
    return (X509_get_extended_key_usage(certificate) & usage) != 0;
}

} // namespace platform::signature
