#pragma once

#include "platform/signature/authenticode.h"

#include <string>

namespace platform::signature {

// The signer's signature over the indirect-data content (and its signed attributes); empty when it holds.
std::string CheckSignerSignature(const Authenticode& authenticode);

// Whether the certificate names the given extended key usage (XKU_CODE_SIGN, XKU_TIMESTAMP) explicitly: a
// certificate without the extension is not taken as allowed for everything.
bool HasExtendedKeyUsage(X509* certificate, std::uint32_t usage);

} // namespace platform::signature
