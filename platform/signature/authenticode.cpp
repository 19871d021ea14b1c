/*
 * Decodes the DER signature into an Authenticode and checks its shape one step at a time. The
 * steps are: the PKCS#7 envelope, the inner content type, the raw value octets the signer covered,
 * the indirect data (data type, digest algorithm, image digest), and then the single signer and
 * its certificate. Each helper answers an empty string on success or a reason, and the first
 * reason is returned instead of the struct. The signer, its certificate and signedContent point
 * into the decoded pkcs7, so they stay valid only while out.pkcs7 lives.
 */
#include "platform/signature/authenticode.h"

#include "platform/signature/oid.h"
#include "platform/signature/openssl_errors.h"

namespace platform::signature {

namespace {

// The one data type ReadDataType accepts; any other type gets the "not made for a Windows program"
// answer.
constexpr const char* kSpcPeImageData = "1.3.6.1.4.1.311.2.1.15";
constexpr const char* kMalformed = "The signature's signed content is malformed";

// Parses a complete DER SEQUENCE into its elements; null when the bytes hold anything else or more.
TypeStackPtr SequenceElements(const ASN1_STRING* der) {
    return DecodeWhole<TypeStackPtr>(der, d2i_ASN1_SEQUENCE_ANY);
}

// SpcAttributeTypeAndOptionalValue ::= SEQUENCE { type OBJECT IDENTIFIER, value ANY OPTIONAL }
std::string ReadDataType(const ASN1_TYPE* data) {
    // Only the first field, the type OID, is checked; an optional second field is allowed and not
    // looked at.
    if (data->type != V_ASN1_SEQUENCE)
        return kMalformed;
    const TypeStackPtr fields = SequenceElements(data->value.sequence);
    if (!fields || sk_ASN1_TYPE_num(fields.get()) < 1 || sk_ASN1_TYPE_value(fields.get(), 0)->type != V_ASN1_OBJECT)
        return kMalformed;
    if (!IsOid(sk_ASN1_TYPE_value(fields.get(), 0)->value.object, kSpcPeImageData))
        return "The signature is not made for a Windows program or library";
    return {};
}

// DigestInfo ::= SEQUENCE { digestAlgorithm AlgorithmIdentifier, digest OCTET STRING }
std::string ReadDigestInfo(const ASN1_TYPE* digestInfo, Authenticode& out) {
    if (digestInfo->type != V_ASN1_SEQUENCE)
        return kMalformed;
    const TypeStackPtr fields = SequenceElements(digestInfo->value.sequence);
    // Exactly two fields, in this order: the algorithm identifier as a SEQUENCE, then the digest
    // as an OCTET STRING.
    if (!fields || sk_ASN1_TYPE_num(fields.get()) != 2 ||
        sk_ASN1_TYPE_value(fields.get(), 0)->type != V_ASN1_SEQUENCE ||
        sk_ASN1_TYPE_value(fields.get(), 1)->type != V_ASN1_OCTET_STRING)
        return kMalformed;
    // The algorithm SEQUENCE is decoded again as an X509_ALGOR to reach its OID; its parameters
    // are not read.
    const AlgorPtr algorithm =
        DecodeWhole<AlgorPtr>(sk_ASN1_TYPE_value(fields.get(), 0)->value.sequence, d2i_X509_ALGOR);
    if (!algorithm)
        return kMalformed;
    const ASN1_OBJECT* algorithmOid = nullptr;
    X509_ALGOR_get0(&algorithmOid, nullptr, nullptr, algorithm.get());
    out.digestType = ShaDigest(algorithmOid);
    if (!out.digestType)
        return "The signature uses an unsupported digest algorithm";
    const ASN1_OCTET_STRING* digest = sk_ASN1_TYPE_value(fields.get(), 1)->value.octet_string;
    // The digest length must match the algorithm: SHA-256 needs 32 bytes, so 20 bytes under
    // SHA-256 is malformed.
    if (ASN1_STRING_length(digest) != EVP_MD_get_size(out.digestType))
        return kMalformed;
    const unsigned char* d = ASN1_STRING_get0_data(digest);
    out.imageDigest.assign(d, d + ASN1_STRING_length(digest));
    return {};
}

// SpcIndirectDataContent ::= SEQUENCE { data SpcAttributeTypeAndOptionalValue, messageDigest DigestInfo }
std::string ReadIndirectData(const ASN1_STRING* content, Authenticode& out) {
    // The content still holds its own tag and length, so it is parsed again here as a whole
    // SEQUENCE.
    const TypeStackPtr fields = SequenceElements(content);
    if (!fields || sk_ASN1_TYPE_num(fields.get()) != 2)
        return kMalformed;
    if (std::string error = ReadDataType(sk_ASN1_TYPE_value(fields.get(), 0)); !error.empty())
        return error;
    return ReadDigestInfo(sk_ASN1_TYPE_value(fields.get(), 1), out);
}

// The signer's message digest covers the content's value octets only, not its tag and length.
bool LocateSignedContent(const ASN1_STRING* content, Authenticode& out) {
    const unsigned char* start = ASN1_STRING_get0_data(content);
    const unsigned char* p = start;
    long length = 0;
    int tag = 0;
    int xclass = 0;
    // ASN1_get_object moves p past the tag and length header. Bit 0x80 of its answer signals a
    // header it could not read.
    const int flags = ASN1_get_object(&p, &length, &tag, &xclass, ASN1_STRING_length(content));
    // The declared length must reach exactly to the end: a 100-byte content with a 2-byte header
    // must declare 98. A longer or shorter declared length fails.
    if (flags & 0x80 || length != ASN1_STRING_length(content) - (p - start))
        return false;
    out.signedContent = Bytes(p, static_cast<std::size_t>(length));
    return true;
}

std::string ReadSigner(Authenticode& out) {
    // More than one signer, or none, is refused, so later checks never have to choose between
    // signers.
    STACK_OF(PKCS7_SIGNER_INFO)* signers = PKCS7_get_signer_info(out.pkcs7.get());
    if (!signers || sk_PKCS7_SIGNER_INFO_num(signers) != 1)
        return "The signature must have exactly one signer";
    out.signer = sk_PKCS7_SIGNER_INFO_value(signers, 0);
    // The stack lists only the certificates that match the signer; the certificates in it stay
    // owned by pkcs7.
    BorrowedCertStackPtr certificates(PKCS7_get0_signers(out.pkcs7.get(), nullptr, 0));
    // LastOpenSslError adds OpenSSL's own reason for the failed lookup.
    if (!certificates || sk_X509_num(certificates.get()) != 1)
        return "The signing certificate is missing from the signature: " + LastOpenSslError();
    out.signerCertificate = sk_X509_value(certificates.get(), 0);
    return {};
}

} // namespace

const EVP_MD* ShaDigest(const ASN1_OBJECT* algorithm) {
    switch (OBJ_obj2nid(algorithm)) {
    case NID_sha1:
        return EVP_sha1();
    case NID_sha256:
        return EVP_sha256();
    case NID_sha384:
        return EVP_sha384();
    case NID_sha512:
        return EVP_sha512();
    // Every algorithm outside these four yields null, which ReadDigestInfo reports as unsupported.
    default:
        return nullptr;
    }
}

std::variant<Authenticode, std::string> ReadAuthenticode(Bytes der) {
    Authenticode out;
    out.pkcs7 = DecodeWhole<Pkcs7Ptr>(der.data(), static_cast<long>(der.size()), d2i_PKCS7);
    if (!out.pkcs7)
        return std::string("The signature is not valid PKCS#7 data");
    // d.sign and its contents are checked for null before the content is read through them.
    if (!PKCS7_type_is_signed(out.pkcs7.get()) || !out.pkcs7->d.sign || !out.pkcs7->d.sign->contents)
        return std::string("The signature is not PKCS#7 signed data");
    const PKCS7* inner = out.pkcs7->d.sign->contents;
    if (!IsOid(inner->type, kSpcIndirectData) || !inner->d.other || inner->d.other->type != V_ASN1_SEQUENCE)
        return std::string("The signature does not hold Authenticode content");
    const ASN1_STRING* content = inner->d.other->value.sequence;
    // This runs before ReadIndirectData, and both read the same content: one marks the signed
    // bytes, the other parses them.
    if (!LocateSignedContent(content, out))
        return std::string(kMalformed);
    if (std::string error = ReadIndirectData(content, out); !error.empty())
        return error;
    if (std::string error = ReadSigner(out); !error.empty())
        return error;
    return out;
}

} // namespace platform::signature
