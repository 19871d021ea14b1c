/*
 * Checks one signer info of an Authenticode signature. The signer must carry signed attributes and
 * use a digest that ShaDigest accepts. The messageDigest attribute must equal the digest of the
 * signed bytes. The signature value must verify over the attributes re-encoded as a SET OF, under
 * the certificate's key. CheckSignerSignature applies this to the signed content and further
 * requires the contentType attribute to be the SPC indirect-data OID. HasExtendedKeyUsage answers
 * false for a certificate that has no extended key usage extension.
 */
#include "platform/signature/signer_checks.h"

#include "platform/signature/oid.h"
#include "platform/signature/openssl_errors.h"

#include <openssl/x509v3.h>

#include <algorithm>

namespace platform::signature {

namespace {

bool DigestMatches(const PKCS7_SIGNER_INFO* signer, const EVP_MD* md, Bytes signedBytes) {
    const ASN1_OCTET_STRING* claimed = PKCS7_digest_from_attributes(signer->auth_attr);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!claimed || EVP_Digest(signedBytes.data(), signedBytes.size(), digest, &size, md, nullptr) != 1)
        return false;
    const unsigned char* bytes = ASN1_STRING_get0_data(claimed);
    // Both the length and every byte must agree, so a truncated claimed digest does not match.
    return ASN1_STRING_length(claimed) == static_cast<int>(size) && std::equal(digest, digest + size, bytes);
}

// The signature covers the DER of the signed attributes encoded as a SET OF, not as the [0] they are sent in.
bool SignatureHolds(const PKCS7_SIGNER_INFO* signer, const EVP_MD* md, X509* certificate) {
    unsigned char* encoded = nullptr;
    // ASN1_item_i2d allocates the output, which attributes owns from the next line on, even when
    // the length is not positive.
    const int length =
        ASN1_item_i2d(reinterpret_cast<ASN1_VALUE*>(signer->auth_attr), &encoded, ASN1_ITEM_rptr(PKCS7_ATTR_VERIFY));
    const OsslBytesPtr attributes(encoded);
    if (length <= 0)
        return false;
    MdCtxPtr ctx(EVP_MD_CTX_new());
    return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, X509_get0_pubkey(certificate)) == 1 &&
           EVP_DigestVerify(ctx.get(), ASN1_STRING_get0_data(signer->enc_digest),
                            static_cast<std::size_t>(ASN1_STRING_length(signer->enc_digest)), attributes.get(),
                            static_cast<std::size_t>(length)) == 1;
}

} // namespace

std::string CheckSignerInfo(const PKCS7_SIGNER_INFO* signer, X509* certificate, Bytes signedBytes) {
    if (!signer->auth_attr || sk_X509_ATTRIBUTE_num(signer->auth_attr) == 0)
        return "it has no signed attributes";
    const EVP_MD* md = ShaDigest(signer->digest_alg->algorithm);
    if (!md)
        return "it uses an unsupported digest algorithm";
    if (!DigestMatches(signer, md, signedBytes))
        return "its message digest does not match";
    if (!SignatureHolds(signer, md, certificate))
        return "its signature value is wrong (" + LastOpenSslError() + ")";
    return {};
}

std::string CheckSignerSignature(const Authenticode& authenticode) {
    std::string error =
        CheckSignerInfo(authenticode.signer, authenticode.signerCertificate, authenticode.signedContent);
    // The signed content type binds the signature to Authenticode content, not to some other use of the key.
    const ASN1_TYPE* type = PKCS7_get_signed_attribute(authenticode.signer, NID_pkcs9_contentType);
    // The content type is checked only once the signature holds, so the first failing reason is
    // the one reported.
    if (error.empty() && (!type || type->type != V_ASN1_OBJECT || !IsOid(type->value.object, kSpcIndirectData)))
        error = "its signed content type is not Authenticode content";
    if (!error.empty())
        return "The signature does not match the signed data: " + error;
    return {};
}

bool HasExtendedKeyUsage(X509* certificate, std::uint32_t usage) {
    // Without the extension flag the usage bits are not consulted at all.
    if (!(X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE))
        return false;
    return (X509_get_extended_key_usage(certificate) & usage) != 0;
}

} // namespace platform::signature
