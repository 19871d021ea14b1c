#pragma once

// Owners for the OpenSSL objects the verifier handles, so that every early return frees what it made.
// Internal to the signature layer: no header outside platform/signature includes this.

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>

namespace platform::signature {

template <auto FreeFunction> struct OsslDeleter {
    template <typename T> void operator()(T* p) const { FreeFunction(p); }
};

template <typename T, auto FreeFunction> using OsslPtr = std::unique_ptr<T, OsslDeleter<FreeFunction>>;

using Pkcs7Ptr = OsslPtr<PKCS7, PKCS7_free>;
using SignerInfoPtr = OsslPtr<PKCS7_SIGNER_INFO, PKCS7_SIGNER_INFO_free>;
using X509Ptr = OsslPtr<X509, X509_free>;
using StorePtr = OsslPtr<X509_STORE, X509_STORE_free>;
using StoreCtxPtr = OsslPtr<X509_STORE_CTX, X509_STORE_CTX_free>;
using BioPtr = OsslPtr<BIO, BIO_free_all>;
using MdCtxPtr = OsslPtr<EVP_MD_CTX, EVP_MD_CTX_free>;
using TstInfoPtr = OsslPtr<TS_TST_INFO, TS_TST_INFO_free>;
using TsVerifyCtxPtr = OsslPtr<TS_VERIFY_CTX, TS_VERIFY_CTX_free>;
using AlgorPtr = OsslPtr<X509_ALGOR, X509_ALGOR_free>;
using TimePtr = OsslPtr<ASN1_TIME, ASN1_TIME_free>;

// DER that OpenSSL encoded into memory it allocated (i2d with a null output pointer).
struct OsslBytesDeleter {
    void operator()(unsigned char* p) const { OPENSSL_free(p); }
};
using OsslBytesPtr = std::unique_ptr<unsigned char, OsslBytesDeleter>;

inline void FreeTypeStack(STACK_OF(ASN1_TYPE) * s) {
    sk_ASN1_TYPE_pop_free(s, ASN1_TYPE_free);
}
using TypeStackPtr = OsslPtr<STACK_OF(ASN1_TYPE), FreeTypeStack>;

inline void FreeCertStack(STACK_OF(X509) * s) {
    sk_X509_free(s);
} // borrowed certificates: frees the stack only
using BorrowedCertStackPtr = OsslPtr<STACK_OF(X509), FreeCertStack>;

// Decodes DER that must be exactly one complete element: trailing bytes would be data the signature's
// structure does not account for.
template <typename Ptr, typename Decoder> Ptr DecodeWhole(const unsigned char* data, long length, Decoder decode) {
    const unsigned char* p = data;
    Ptr decoded(decode(nullptr, &p, length));
    if (decoded && p != data + length)
        decoded.reset();
    return decoded;
}

template <typename Ptr, typename Decoder> Ptr DecodeWhole(const ASN1_STRING* der, Decoder decode) {
    return DecodeWhole<Ptr>(ASN1_STRING_get0_data(der), ASN1_STRING_length(der), decode);
}

} // namespace platform::signature
