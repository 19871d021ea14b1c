#include "platform/signature/openssl_errors.h"
#include "platform/signature/signer_checks.h"
#include "platform/signature/timestamp.h"
#include "platform/signature/trust_store.h"

#include <openssl/x509v3.h>

#include <cstring>

namespace platform::signature {

namespace {

TimestampCheck Invalid(const std::string& why) {
    return {std::nullopt, "The signature's countersignature is not valid: " + why};
}

// The counter-signer's message digest must be that of the signer's signature value.
bool DigestMatches(const PKCS7_SIGNER_INFO* counter, const EVP_MD* md, const ASN1_OCTET_STRING* signature) {
    ASN1_OCTET_STRING* claimed = PKCS7_digest_from_attributes(counter->auth_attr);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!claimed ||
        EVP_Digest(ASN1_STRING_get0_data(signature), ASN1_STRING_length(signature), digest, &size, md, nullptr) != 1)
        return false;
    return ASN1_STRING_length(claimed) == static_cast<int>(size) &&
           std::memcmp(ASN1_STRING_get0_data(claimed), digest, size) == 0;
}

// The signature covers the DER of the signed attributes as a SET OF.
bool SignatureHolds(const PKCS7_SIGNER_INFO* counter, const EVP_MD* md, X509* certificate) {
    unsigned char* attributes = nullptr;
    const int length = ASN1_item_i2d(reinterpret_cast<ASN1_VALUE*>(counter->auth_attr), &attributes,
                                     ASN1_ITEM_rptr(PKCS7_ATTR_VERIFY));
    if (length <= 0)
        return false;
    MdCtxPtr ctx(EVP_MD_CTX_new());
    const bool holds = ctx &&
                       EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, X509_get0_pubkey(certificate)) == 1 &&
                       EVP_DigestVerify(ctx.get(), ASN1_STRING_get0_data(counter->enc_digest),
                                        ASN1_STRING_length(counter->enc_digest), attributes, length) == 1;
    OPENSSL_free(attributes);
    return holds;
}

std::optional<std::time_t> SigningTime(PKCS7_SIGNER_INFO* counter) {
    const ASN1_TYPE* value = PKCS7_get_signed_attribute(counter, NID_pkcs9_signingTime);
    if (!value || (value->type != V_ASN1_UTCTIME && value->type != V_ASN1_GENERALIZEDTIME))
        return std::nullopt;
    return ToTimeT(value->value.utctime);
}

} // namespace

TimestampCheck CheckCountersignature(const Authenticode& authenticode, const ASN1_STRING* counterSigner,
                                     const std::string& trustedRoots) {
    const SignerInfoPtr counter = DecodeWhole<SignerInfoPtr>(counterSigner, d2i_PKCS7_SIGNER_INFO);
    if (!counter || !counter->auth_attr)
        return Invalid("it is malformed");
    STACK_OF(X509)* certificates = authenticode.pkcs7->d.sign->cert;
    const PKCS7_ISSUER_AND_SERIAL* id = counter->issuer_and_serial;
    X509* certificate = X509_find_by_issuer_and_serial(certificates, id->issuer, id->serial);
    if (!certificate)
        return Invalid("its certificate is missing");
    const EVP_MD* md = ShaDigest(counter->digest_alg->algorithm);
    if (!md)
        return Invalid("it uses an unsupported digest algorithm");
    if (!DigestMatches(counter.get(), md, authenticode.signer->enc_digest))
        return Invalid("it does not cover this signature");
    if (!SignatureHolds(counter.get(), md, certificate))
        return Invalid("its signature does not match: " + LastOpenSslError());
    const std::optional<std::time_t> time = SigningTime(counter.get());
    if (!time)
        return Invalid("its time cannot be read");
    if (!HasExtendedKeyUsage(certificate, XKU_TIMESTAMP))
        return Invalid("its certificate lacks the time-stamping usage");
    auto loaded = LoadTrustStore(trustedRoots);
    if (auto* error = std::get_if<std::string>(&loaded))
        return {std::nullopt, *error};
    const std::string chain = CheckChain(std::get<StorePtr>(loaded).get(), certificate, certificates, time);
    if (!chain.empty())
        return Invalid("its certificate is not trusted: " + chain);
    return {time, {}};
}

} // namespace platform::signature
