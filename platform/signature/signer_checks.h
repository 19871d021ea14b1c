#pragma once

#include "platform/signature/authenticode.h"

#include <string>

namespace platform::signature {

// The signer's signature over the indirect-data content (through its signed attributes); empty when it holds.
std::string CheckSignerSignature(const Authenticode& authenticode);

// One signer info over the given bytes: the signed attributes' message digest must be the digest of the bytes,
// and the signature over those attributes must hold under the certificate's key. Signer infos without signed
// attributes are refused: Authenticode always has them. Answers the reason, empty when both hold.
std::string CheckSignerInfo(const PKCS7_SIGNER_INFO* signer, X509* certificate, Bytes signedBytes);

// Whether the certificate names the given extended key usage (XKU_CODE_SIGN, XKU_TIMESTAMP) explicitly: a
// certificate without the extension is not taken as allowed for everything.
bool HasExtendedKeyUsage(X509* certificate, std::uint32_t usage);

} // namespace platform::signature
