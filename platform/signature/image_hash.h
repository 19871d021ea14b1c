#pragma once

#include "platform/signature/pe_image.h"

#include <openssl/evp.h>

#include <optional>
#include <vector>

namespace platform::signature {

// The Authenticode image hash: the whole file except the checksum field, the certificate-table directory
// entry and the certificate table itself. The table is the file's last part (ParsePe made sure), so the
// hashed bytes are the file up to the table with two holes, read as a stream. Empty when the digest cannot be
// computed or the file cannot be read.
std::optional<std::vector<std::uint8_t>> ImageHash(const ImageSource& file, const PeLayout& layout, const EVP_MD* md);

} // namespace platform::signature
