#pragma once

// The verifier on the bytes of a file, apart from any file access, so that tests and the fuzz target reach
// every check directly.

#include "platform/signature/pe_image.h"

#include <ctime>
#include <string>

namespace platform::signature {

struct Verdict {
    bool ok = false;
    std::string text; // one sentence without line end
};

// Verifies the Authenticode signature of a PE image against the trusted roots (a PEM file; empty: the
// system's store) at the time now: the signer's chain must be valid then, unless a timestamp gives the time,
// and no timestamp may lie more than a few minutes after it.
Verdict VerifyImage(const ImageSource& file, const std::string& trustedRoots, std::time_t now);
// The same at the current time.
Verdict VerifyImage(Bytes file, const std::string& trustedRoots);

// Reads the signer's subject, issuer, serial number and validity period, one per line ending in CR LF.
// Does not verify.
Verdict ReadSigningInfo(const ImageSource& file);
Verdict ReadSigningInfo(Bytes file);

} // namespace platform::signature
