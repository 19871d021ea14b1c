#include "platform/signature/trust_store.h"

#include "platform/signature/openssl_errors.h"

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

std::string CheckChain(X509_STORE* store, X509* certificate, STACK_OF(X509) * untrusted,
                       std::optional<std::time_t> at) {
    StoreCtxPtr ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store, certificate, untrusted) != 1)
        return LastOpenSslError();
    if (at)
        X509_STORE_CTX_set_time(ctx.get(), 0, *at);
    if (X509_verify_cert(ctx.get()) == 1)
        return {};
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
