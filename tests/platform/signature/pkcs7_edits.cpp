/*
 * Makes signed PE32 fixtures by decoding the PKCS#7 data of a signed PE32 with OpenSSL, editing
 * its first signer info and writing it back. ReadSignature needs a table that ends the file.
 * Rebuild cuts the file at that table's offset and appends a new padded WIN_CERTIFICATE entry.
 * OpenSSL objects live in unique_ptrs with their free functions, and any failing step throws
 * std::runtime_error through Require.
 */
#include "pkcs7_edits.h"

#include "support/signature_pe_writer.h"

#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

namespace tavlo::test {

namespace {

constexpr std::size_t kCertEntry = 0x58 + 128; // PE32

// Lets unique_ptr call the OpenSSL free function given as the template argument.
template <auto Free> struct Deleter {
    template <typename T> void operator()(T* p) const { Free(p); }
};
using Pkcs7 = std::unique_ptr<PKCS7, Deleter<PKCS7_free>>;
using SignerInfo = std::unique_ptr<PKCS7_SIGNER_INFO, Deleter<PKCS7_SIGNER_INFO_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free_all>>;

void Require(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("countersignature fixture: ") + what);
}

// Only a file that cannot be opened throws here. A file with no readable PEM certificate gives a
// null Cert, which the caller checks.
Cert LoadCert(const std::filesystem::path& path) {
    Bio in(BIO_new_file(path.c_str(), "r"));
    Require(in != nullptr, "cannot open the certificate");
    return Cert(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
}

Key LoadKey(const std::filesystem::path& path) {
    Bio in(BIO_new_file(path.c_str(), "r"));
    Require(in != nullptr, "cannot open the key");
    return Key(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr));
}

// The countersigner signs a messageDigest attribute: the SHA-256 of the signer's encrypted digest,
// its signature value. The contentType data and the signing time go beside it. With overOtherBytes
// the first byte is flipped before hashing, so the digest no longer matches the signature it
// claims to cover.
SignerInfo MakeCounterSigner(const PKCS7_SIGNER_INFO* signer, const Countersigner& by) {
    const Cert cert = LoadCert(by.cert);
    const Key key = LoadKey(by.key);
    Require(cert && key, "cannot read the countersigner");
    SignerInfo counter(PKCS7_SIGNER_INFO_new());
    Require(counter && PKCS7_SIGNER_INFO_set(counter.get(), cert.get(), key.get(), EVP_sha256()) == 1,
            "cannot set up the signer info");
    std::vector<unsigned char> signed_(ASN1_STRING_get0_data(signer->enc_digest),
                                       ASN1_STRING_get0_data(signer->enc_digest) +
                                           ASN1_STRING_length(signer->enc_digest));
    if (by.overOtherBytes)
        signed_[0] ^= 0xFF;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    Require(EVP_Digest(signed_.data(), signed_.size(), digest, &size, EVP_sha256(), nullptr) == 1, "digest");
    Require(PKCS7_add_signed_attribute(counter.get(), NID_pkcs9_contentType, V_ASN1_OBJECT,
                                       OBJ_nid2obj(NID_pkcs7_data)) == 1 &&
                PKCS7_add_signed_attribute(counter.get(), NID_pkcs9_signingTime, V_ASN1_UTCTIME,
                                           ASN1_UTCTIME_set(nullptr, by.signingTime)) == 1 &&
                PKCS7_add1_attrib_digest(counter.get(), digest, static_cast<int>(size)) == 1,
            "cannot add the signed attributes");
    Require(PKCS7_SIGNER_INFO_sign(counter.get()) == 1, "cannot sign");
    return counter;
}

// The countersigner info is DER-encoded and wrapped as a SEQUENCE in the signer's unsigned
// countersignature attribute. Its certificate goes into the PKCS#7 certificates so that a verifier
// can find it there.
void AttachCounterSigner(PKCS7* pkcs7, PKCS7_SIGNER_INFO* signer, PKCS7_SIGNER_INFO* counter, X509* cert) {
    unsigned char* der = nullptr;
    const int length = i2d_PKCS7_SIGNER_INFO(counter, &der);
    Require(length > 0, "cannot encode the countersignature");
    ASN1_STRING* sequence = ASN1_STRING_new();
    ASN1_STRING_set(sequence, der, length);
    OPENSSL_free(der);
    Require(PKCS7_add_attribute(signer, NID_pkcs9_countersignature, V_ASN1_SEQUENCE, sequence) == 1,
            "cannot attach the countersignature");
    Require(PKCS7_add_certificate(pkcs7, cert) == 1, "cannot add the countersigner's certificate");
}

// The old table is dropped by cutting the file at its offset, so it must be the file's last bytes.
// For example, 1500 bytes of DER make an entry of 1508, padded with zeros to 1512. That 1512 goes
// into both the entry's dwLength and the directory's size.
std::vector<std::uint8_t> Rebuild(std::vector<std::uint8_t> pe, std::size_t tableOffset, PKCS7* pkcs7) {
    unsigned char* der = nullptr;
    const int length = i2d_PKCS7(pkcs7, &der);
    Require(length > 0, "cannot encode the signature");
    pe.resize(tableOffset);
    const std::size_t entry = 8 + static_cast<std::size_t>(length);
    const std::size_t padded = (entry + 7) & ~std::size_t{7};
    pe.resize(tableOffset + padded, 0);
    PutU32(pe, tableOffset, static_cast<std::uint32_t>(padded));
    // wRevision 0x0200 and wCertificateType 0x0002, little-endian. The type's high byte stays zero
    // from the resize.
    pe[tableOffset + 4] = 0x00; // revision 2.0
    pe[tableOffset + 5] = 0x02;
    pe[tableOffset + 6] = 0x02; // PKCS signed data
    std::copy(der, der + length, pe.begin() + static_cast<std::ptrdiff_t>(tableOffset + 8));
    OPENSSL_free(der);
    PutU32(pe, kCertEntry + 4, static_cast<std::uint32_t>(padded));
    return pe;
}

// d2i_PKCS7 gets the whole entry minus its 8-byte header, padding included.
Pkcs7 ReadSignature(const std::vector<std::uint8_t>& signedPe32) {
    const std::size_t table = GetU32(signedPe32, kCertEntry);
    const std::size_t size = GetU32(signedPe32, kCertEntry + 4);
    Require(table + size == signedPe32.size() && size > 8, "not a signed PE32 fixture");
    const unsigned char* p = signedPe32.data() + table + 8;
    Pkcs7 pkcs7(d2i_PKCS7(nullptr, &p, static_cast<long>(size - 8)));
    Require(pkcs7 != nullptr, "cannot read the signature");
    return pkcs7;
}

PKCS7_SIGNER_INFO* FirstSigner(PKCS7* pkcs7) {
    return sk_PKCS7_SIGNER_INFO_value(PKCS7_get_signer_info(pkcs7), 0);
}

} // namespace

std::vector<std::uint8_t> AddCountersignature(const std::vector<std::uint8_t>& signedPe32, const Countersigner& by) {
    const Pkcs7 pkcs7 = ReadSignature(signedPe32);
    PKCS7_SIGNER_INFO* signer = FirstSigner(pkcs7.get());
    const SignerInfo counter = MakeCounterSigner(signer, by);
    // Loaded again because the certificate loaded in MakeCounterSigner is freed when it returns.
    const Cert cert = LoadCert(by.cert);
    AttachCounterSigner(pkcs7.get(), signer, counter.get(), cert.get());
    return Rebuild(signedPe32, GetU32(signedPe32, kCertEntry), pkcs7.get());
}

// The copy duplicates the first signer info exactly, so both signers name the same certificate and
// carry the same signature.
std::vector<std::uint8_t> AddSecondSigner(const std::vector<std::uint8_t>& signedPe32) {
    const Pkcs7 pkcs7 = ReadSignature(signedPe32);
    auto* copy =
        static_cast<PKCS7_SIGNER_INFO*>(ASN1_item_dup(ASN1_ITEM_rptr(PKCS7_SIGNER_INFO), FirstSigner(pkcs7.get())));
    Require(copy && sk_PKCS7_SIGNER_INFO_push(PKCS7_get_signer_info(pkcs7.get()), copy) > 0, "cannot add a signer");
    return Rebuild(signedPe32, GetU32(signedPe32, kCertEntry), pkcs7.get());
}

} // namespace tavlo::test
