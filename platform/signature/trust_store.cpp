#include "platform/signature/trust_store.h"

#include "platform/signature/openssl_errors.h"

#include <openssl/x509v3.h>

namespace platform::signature {

std::variant<StorePtr, std::string> LoadTrustStore(const std::string& pemPath) {
    StorePtr store(X509_STORE_new());
    if (!store)
        return "The trust store cannot be made: " + LastOpenSslError();
    if (pemPath.empty()) {
        if (X509_STORE_set_default_paths(store.get()) != 1)
            return "The system's trust store cannot be read: " + LastOpenSslError();
        return store;
    }
    if (X509_STORE_load_file(store.get(), pemPath.c_str()) != 1)
        return "The trusted roots file " + pemPath + " cannot be read: " + LastOpenSslError();
    if (sk_X509_OBJECT_num(X509_STORE_get0_objects(store.get())) == 0)
        return "The trusted roots file " + pemPath + " holds no certificate";
    return store;
}

namespace {

// OpenSSL 3.0 has no code-signing purpose; these are the checks such a purpose makes.
std::string CheckCodeSigningUse(X509_STORE_CTX* ctx) {
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(ctx);
    for (int i = 0; i < sk_X509_num(chain); ++i) {
        X509* certificate = sk_X509_value(chain, i);
        if ((X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE) &&
            !(X509_get_extended_key_usage(certificate) & (XKU_CODE_SIGN | XKU_ANYEKU)))
            return "a certificate of its chain is not allowed to sign code";
    }
    X509* leaf = sk_X509_value(chain, 0);
    if ((X509_get_extension_flags(leaf) & EXFLAG_KUSAGE) && !(X509_get_key_usage(leaf) & KU_DIGITAL_SIGNATURE))
        return "its key usage does not allow digital signatures";
    if (X509_check_ca(leaf) != 0)
        return "it is a certification authority";
    return {};
}

} // namespace

std::string CheckChain(X509_STORE* store, X509* certificate, STACK_OF(X509) * untrusted, std::time_t at, ChainUse use) {
    StoreCtxPtr ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store, certificate, untrusted) != 1)
        return LastOpenSslError();
    X509_STORE_CTX_set_time(ctx.get(), 0, at);
    if (use == ChainUse::TimeStamping && X509_STORE_CTX_set_purpose(ctx.get(), X509_PURPOSE_TIMESTAMP_SIGN) != 1)
        return LastOpenSslError();
    if (X509_verify_cert(ctx.get()) == 1)
        return use == ChainUse::CodeSigning ? CheckCodeSigningUse(ctx.get()) : std::string();
    const int error = X509_STORE_CTX_get_error(ctx.get());
    if (error == X509_V_OK)
        return LastOpenSslError();
    LastOpenSslError(); // the queue's entries repeat the reason below
    return X509_verify_cert_error_string(error);
}

std::optional<std::time_t> ToTimeT(const ASN1_TIME* time) {
    TimePtr epoch(ASN1_TIME_set(nullptr, 0));
    int days = 0;
    int seconds = 0;
    if (!epoch || !time || ASN1_TIME_diff(&days, &seconds, epoch.get(), time) != 1)
        return std::nullopt;
    return static_cast<std::time_t>(days) * 86400 + seconds;
}

} // namespace platform::signature
