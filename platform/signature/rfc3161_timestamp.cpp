#include "platform/signature/openssl_errors.h"
#include "platform/signature/timestamp.h"
#include "platform/signature/trust_store.h"

namespace platform::signature {

namespace {

TimestampCheck Invalid(const std::string& why) {
    return {std::nullopt, "The signature's timestamp is not valid: " + why};
}

} // namespace

// The token is a CMS signed data over a TSTInfo whose message imprint is the digest of the signer's signature
// value. OpenSSL's TS verifier checks the token's signature, that imprint and the TSA certificate's
// time-stamping usage; its chain is checked at the token's own time, so that a timestamp outlives the TSA
// certificate as it outlives the signer's.
TimestampCheck CheckRfc3161Timestamp(const Authenticode& authenticode, const ASN1_STRING* token,
                                     const std::string& trustedRoots) {
    const Pkcs7Ptr pkcs7 = DecodeWhole<Pkcs7Ptr>(token, d2i_PKCS7);
    if (!pkcs7 || !PKCS7_type_is_signed(pkcs7.get()))
        return Invalid("it is not PKCS#7 signed data");
    TstInfoPtr info(PKCS7_to_TS_TST_INFO(pkcs7.get()));
    if (!info)
        return Invalid(LastOpenSslError());
    // The imprint is held to the same digests as the signature itself: a weak one would let another
    // signature value take this timestamp.
    const X509_ALGOR* imprintAlgorithm = TS_MSG_IMPRINT_get_algo(TS_TST_INFO_get_msg_imprint(info.get()));
    if (!imprintAlgorithm || !ShaDigest(imprintAlgorithm->algorithm))
        return Invalid("its imprint uses an unsupported digest algorithm");
    const std::optional<std::time_t> time = ToTimeT(TS_TST_INFO_get_time(info.get()));
    if (!time)
        return Invalid("its time cannot be read");

    auto loaded = LoadTrustStore(trustedRoots);
    if (auto* error = std::get_if<std::string>(&loaded))
        return {std::nullopt, *error};
    StorePtr store = std::move(std::get<StorePtr>(loaded));
    X509_VERIFY_PARAM_set_time(X509_STORE_get0_param(store.get()), *time);

    const ASN1_OCTET_STRING* signature = authenticode.signer->enc_digest;
    BioPtr signatureValue(BIO_new_mem_buf(ASN1_STRING_get0_data(signature), ASN1_STRING_length(signature)));
    TsVerifyCtxPtr ctx(TS_VERIFY_CTX_new());
    if (!ctx || !signatureValue)
        return Invalid(LastOpenSslError());
    TS_VERIFY_CTX_set_flags(ctx.get(), TS_VFY_VERSION | TS_VFY_SIGNATURE | TS_VFY_DATA);
    // The context frees what it is given.
    TS_VERIFY_CTX_set_store(ctx.get(), store.release());
    TS_VERIFY_CTX_set_data(ctx.get(), signatureValue.release());
    if (TS_RESP_verify_token(ctx.get(), pkcs7.get()) != 1)
        return Invalid(LastOpenSslError());
    return {time, {}};
}

} // namespace platform::signature
