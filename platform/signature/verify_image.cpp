/*
 * Verifies a PE image's Authenticode signature in a fixed order. The signature is read, the image
 * hash is compared with the signed digest, the signer's signature is checked, then its
 * code-signing usage, then any timestamp, and last the signer's chain. Each step answers an empty
 * string on success or a reason, and the first reason becomes a refused Verdict. The timestamp
 * comes before the chain because its time, when present, is the time the chain is checked at.
 */
#include "platform/signature/verify_image.h"

#include "platform/signature/authenticode.h"
#include "platform/signature/image_hash.h"
#include "platform/signature/signer_checks.h"
#include "platform/signature/timestamp.h"
#include "platform/signature/trust_store.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

namespace platform::signature {

namespace {

Verdict Refused(std::string text) {
    return Verdict{false, std::move(text)};
}

// Keeps the parsed layout with the signature, so the image hash is computed over the same layout
// the signature was read from.
struct SignedImage {
    PeLayout layout;
    Authenticode authenticode;
};

std::variant<SignedImage, std::string> ReadSignature(const ImageSource& file) {
    auto parsed = ParsePe(file);
    if (auto* error = std::get_if<PeError>(&parsed))
        return error->text;
    // This reference points into `parsed`, so the layout is copied into SignedImage before
    // `parsed` goes away.
    const PeLayout& layout = std::get<PeLayout>(parsed);
    auto blob = SignatureBlob(file, layout);
    if (auto* error = std::get_if<PeError>(&blob))
        return error->text;
    auto authenticode = ReadAuthenticode(std::get<std::vector<std::uint8_t>>(blob));
    if (auto* error = std::get_if<std::string>(&authenticode))
        return *error;
    return SignedImage{layout, std::move(std::get<Authenticode>(authenticode))};
}

std::string CheckImageHash(const ImageSource& file, const PeLayout& layout, const Authenticode& authenticode) {
    // The hash uses the digest algorithm named by the signature; nullopt means it could not be
    // computed.
    const auto hash = ImageHash(file, layout, authenticode.digestType);
    if (!hash)
        return "The file's image hash cannot be computed";
    if (*hash != authenticode.imageDigest)
        return "The file's image hash does not match its signature";
    return {};
}

std::string CheckSignerChain(const Authenticode& authenticode, const std::string& trustedRoots, std::time_t at) {
    // A fresh store is loaded for each check, from the PEM file or, when trustedRoots is empty,
    // from the system's store.
    auto loaded = LoadTrustStore(trustedRoots);
    if (auto* error = std::get_if<std::string>(&loaded))
        return *error;
    // The certificates carried in the PKCS#7 serve only as untrusted intermediates; the chain must
    // still end at a root of the store.
    const std::string chain = CheckChain(std::get<StorePtr>(loaded).get(), authenticode.signerCertificate,
                                         authenticode.pkcs7->d.sign->cert, at, ChainUse::CodeSigning);
    if (!chain.empty())
        return "The signing certificate is not trusted: " + chain;
    return {};
}

} // namespace

Verdict VerifyImage(const ImageSource& file, const std::string& trustedRoots, std::time_t now) {
    // Clearing the queue keeps errors left by earlier calls out of the reasons given below.
    ERR_clear_error();
    auto read = ReadSignature(file);
    if (auto* error = std::get_if<std::string>(&read))
        return Refused(*error);
    const auto& [layout, authenticode] = std::get<SignedImage>(read);
    if (std::string error = CheckImageHash(file, layout, authenticode); !error.empty())
        return Refused(error);
    if (std::string error = CheckSignerSignature(authenticode); !error.empty())
        return Refused(error);
    // The leaf certificate must name code signing among its extended usages before the timestamp
    // and the chain are checked.
    if (!HasExtendedKeyUsage(authenticode.signerCertificate, XKU_CODE_SIGN))
        return Refused("The signing certificate lacks the code-signing usage");
    const TimestampCheck timestamp = CheckTimestamp(authenticode, trustedRoots, now);
    if (!timestamp.error.empty())
        return Refused(timestamp.error);
    // Without a timestamp, value_or(now) makes the chain be checked at the verification time.
    if (std::string error = CheckSignerChain(authenticode, trustedRoots, timestamp.time.value_or(now)); !error.empty())
        return Refused(error);
    return Verdict{true, "The file's signature is verified"};
}

Verdict VerifyImage(Bytes file, const std::string& trustedRoots) {
    // std::time(nullptr) supplies the current time as now.
    return VerifyImage(MemoryImage(file), trustedRoots, std::time(nullptr));
}

} // namespace platform::signature
