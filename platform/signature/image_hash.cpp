#include "platform/signature/image_hash.h"

#include "platform/signature/ossl.h"

namespace platform::signature {

std::optional<std::vector<std::uint8_t>> ImageHash(Bytes file, const PeLayout& layout, const EVP_MD* md) {
    const std::size_t end = layout.signedImage() ? layout.certTableOffset : file.size();
    const std::size_t afterChecksum = layout.checksumOffset + 4;
    const std::size_t afterEntry = layout.certEntryOffset + 8;
    if (afterChecksum > layout.certEntryOffset || afterEntry > end)
        return std::nullopt;
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
        return std::nullopt;
    const std::uint8_t* base = file.data();
    const bool hashed =
        EVP_DigestUpdate(ctx.get(), base, layout.checksumOffset) == 1 &&
        EVP_DigestUpdate(ctx.get(), base + afterChecksum, layout.certEntryOffset - afterChecksum) == 1 &&
        EVP_DigestUpdate(ctx.get(), base + afterEntry, end - afterEntry) == 1;
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (!hashed || EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1)
        return std::nullopt;
    digest.resize(size);
    return digest;
}

} // namespace platform::signature
