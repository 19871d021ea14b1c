/*
 * Feeds three ranges of the image to one OpenSSL digest, skipping the 4-byte checksum and the
 * 8-byte directory entry.
 */
#include "platform/signature/image_hash.h"

#include "platform/signature/ossl.h"

namespace platform::signature {

std::optional<std::vector<std::uint8_t>> ImageHash(const ImageSource& file, const PeLayout& layout, const EVP_MD* md) {
    // A signed image stops at the certificate table; an unsigned image is hashed to its end.
    const std::size_t end = layout.signedImage() ? layout.certTableOffset : layout.fileSize;
    const std::size_t afterChecksum = layout.checksumOffset + 4;
    const std::size_t afterEntry = layout.certEntryOffset + 8;
    // The holes must come in order: with checksumOffset 10 and certEntryOffset 30, the ranges are
    // 0–10, 14–30 and 38–end, and 38 must not pass end.
    if (afterChecksum > layout.certEntryOffset || afterEntry > end)
        return std::nullopt;
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
        return std::nullopt;
    const auto update = [&ctx](Bytes piece) { return EVP_DigestUpdate(ctx.get(), piece.data(), piece.size()) == 1; };
    const bool hashed = file.Stream(0, layout.checksumOffset, update) &&
                        file.Stream(afterChecksum, layout.certEntryOffset - afterChecksum, update) &&
                        file.Stream(afterEntry, end - afterEntry, update);
    // The buffer starts at the largest digest size and is cut to the size the digest reports.
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (!hashed || EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1)
        return std::nullopt;
    digest.resize(size);
    return digest;
}

} // namespace platform::signature
