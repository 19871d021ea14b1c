#include "platform/signature/trust_store.h"

#include "platform/signature/openssl_errors.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::signature {

namespace {

// Far beyond any list of roots; what is larger is no roots file.
constexpr std::size_t kMaxRootsBytes = 4 * 1024 * 1024;

// The roots file's bytes, or why it cannot be trusted: the roots decide which signers the console believes,
// so a file that another user may write (or that another user owns) is refused. The owner and permissions
// are checked on the open file, so the file checked is the file read.
std::variant<std::string, std::string> ReadRootsFile(const std::string& pemPath) {
    const int fd = ::open(pemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::variant<std::string, std::string>(
            std::in_place_index<1>, "The trusted roots file " + pemPath + " cannot be read: " + std::strerror(errno));
    struct stat st {};
    std::string refusal;
    if (::fstat(fd, &st) != 0)
        refusal = " cannot be read: " + std::string(std::strerror(errno));
    else if (st.st_uid != ::geteuid() && st.st_uid != 0)
        refusal = " belongs to another user";
    else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        refusal = " may be written by other users";
    std::string bytes;
    char buffer[8192];
    while (refusal.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refusal = " cannot be read: " + std::string(std::strerror(errno));
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxRootsBytes)
            refusal = " is too large";
    }
    ::close(fd);
    if (!refusal.empty())
        return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                      "The trusted roots file " + pemPath + refusal);
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(bytes));
}

// Certificates and revocation lists of a PEM text, as a roots file loaded by name would add them.
bool AddPem(X509_STORE* store, const std::string& pem) {
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio)
        return false;
    STACK_OF(X509_INFO)* items = PEM_X509_INFO_read_bio(bio.get(), nullptr, nullptr, nullptr);
    if (items == nullptr)
        return false;
    bool ok = true;
    for (int i = 0; i < sk_X509_INFO_num(items) && ok; ++i) {
        X509_INFO* item = sk_X509_INFO_value(items, i);
        if (item->x509 != nullptr)
            ok = X509_STORE_add_cert(store, item->x509) == 1;
        if (ok && item->crl != nullptr)
            ok = X509_STORE_add_crl(store, item->crl) == 1;
    }
    sk_X509_INFO_pop_free(items, X509_INFO_free);
    return ok;
}

} // namespace

std::variant<StorePtr, std::string> LoadTrustStore(const std::string& pemPath) {
    StorePtr store(X509_STORE_new());
    if (!store)
        return "The trust store cannot be made: " + LastOpenSslError();
    if (pemPath.empty()) {
        if (X509_STORE_set_default_paths(store.get()) != 1)
            return "The system's trust store cannot be read: " + LastOpenSslError();
        return store;
    }
    auto pem = ReadRootsFile(pemPath);
    if (pem.index() == 1)
        return std::get<1>(pem);
    if (!AddPem(store.get(), std::get<0>(pem)))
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
