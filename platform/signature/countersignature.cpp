/*
 * Checks the counter-signature attached to the signer and answers the time it vouches for. The
 * counter-signer's certificate is looked up by issuer and serial among the outer signature's
 * certificates. It must have signed the signer's signature value, carry a readable signing time,
 * differ from the signer's own certificate, be limited to time-stamping, and chain to the trusted
 * roots at that time. Any failure answers no time and a reason.
 */
#include "platform/signature/openssl_errors.h"
#include "platform/signature/signer_checks.h"
#include "platform/signature/timestamp.h"
#include "platform/signature/trust_store.h"

#include <openssl/x509v3.h>

namespace platform::signature {

namespace {

TimestampCheck Invalid(const std::string& why) {
    return {std::nullopt, "The signature's countersignature is not valid: " + why};
}

// The time may be UTCTime or GeneralizedTime; both are read through the same union member. An
// absent attribute or another type gives nothing.
std::optional<std::time_t> SigningTime(PKCS7_SIGNER_INFO* counter) {
    const ASN1_TYPE* value = PKCS7_get_signed_attribute(counter, NID_pkcs9_signingTime);
    if (!value || (value->type != V_ASN1_UTCTIME && value->type != V_ASN1_GENERALIZEDTIME))
        return std::nullopt;
    return ToTimeT(value->value.utctime);
}

// The extension itself, not OpenSSL's summary flags: those leave out usages OpenSSL has no name for.
bool TimeStampingOnly(X509* certificate) {
    // The extension must be critical and name time-stamping alone; a certificate that also lists
    // code signing fails.
    int critical = 0;
    using UsagePtr = OsslPtr<EXTENDED_KEY_USAGE, EXTENDED_KEY_USAGE_free>;
    const UsagePtr usage(
        static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(certificate, NID_ext_key_usage, &critical, nullptr)));
    return usage && critical == 1 && sk_ASN1_OBJECT_num(usage.get()) == 1 &&
           OBJ_obj2nid(sk_ASN1_OBJECT_value(usage.get(), 0)) == NID_time_stamp;
}

} // namespace

TimestampCheck CheckCountersignature(const Authenticode& authenticode, const ASN1_STRING* counterSigner,
                                     const std::string& trustedRoots) {
    const SignerInfoPtr counter = DecodeWhole<SignerInfoPtr>(counterSigner, d2i_PKCS7_SIGNER_INFO);
    // The signing time lives among the signed attributes, so a counter-signer without them is
    // refused.
    if (!counter || !counter->auth_attr)
        return Invalid("it is malformed");
    // Certificates come from the outer signature, since the counter-signer info carries none of
    // its own.
    STACK_OF(X509)* certificates = authenticode.pkcs7->d.sign->cert;
    const PKCS7_ISSUER_AND_SERIAL* id = counter->issuer_and_serial;
    X509* certificate = X509_find_by_issuer_and_serial(certificates, id->issuer, id->serial);
    if (!certificate)
        return Invalid("its certificate is missing");
    // The counter-signer signs the signer's signature value.
    const ASN1_OCTET_STRING* signature = authenticode.signer->enc_digest;
    const Bytes signatureValue(ASN1_STRING_get0_data(signature),
                               static_cast<std::size_t>(ASN1_STRING_length(signature)));
    if (std::string error = CheckSignerInfo(counter.get(), certificate, signatureValue); !error.empty())
        return Invalid(error);
    const std::optional<std::time_t> time = SigningTime(counter.get());
    if (!time)
        return Invalid("its time cannot be read");
    // A signer that countersigned its own signature could give it any time, also one before its expiry.
    if (X509_cmp(certificate, authenticode.signerCertificate) == 0)
        return Invalid("it is made with the signer's own certificate");
    if (!TimeStampingOnly(certificate))
        return Invalid("its certificate is not limited to time-stamping");
    // The roots are loaded on each call; a load failure answers its own reason without the
    // countersignature prefix.
    auto loaded = LoadTrustStore(trustedRoots);
    if (auto* error = std::get_if<std::string>(&loaded))
        return {std::nullopt, *error};
    // The chain is checked at the countersigned time, not the present one.
    const std::string chain =
        CheckChain(std::get<StorePtr>(loaded).get(), certificate, certificates, *time, ChainUse::TimeStamping);
    if (!chain.empty())
        return Invalid("its certificate is not trusted: " + chain);
    return {time, {}};
}

} // namespace platform::signature
