#pragma once

// The time at which the signer's chain must be valid: that of a countersignature timestamp, once the
// timestamp itself is verified. Timestamp authorities are trusted through the same roots as signers.

#include "platform/signature/authenticode.h"

#include <ctime>
#include <optional>
#include <string>

namespace platform::signature {

struct TimestampCheck {
    std::optional<std::time_t> time; // none: no timestamp, the chain is checked at the current time
    std::string error;               // not empty: a timestamp is present and does not verify
};

// A trusted timestamp may still claim a time to come; one later than now and a few minutes for clocks that
// differ is refused.
TimestampCheck CheckTimestamp(const Authenticode& authenticode, const std::string& trustedRoots, std::time_t now);

// The clocks of a time-stamping authority and of this computer may differ by this much.
constexpr std::time_t kTimestampAllowance = 5 * 60;

// The two kinds, each verified in full (signature, imprint over the signer's signature, chain at its time),
// each asking the same of its signer: time-stamping as the one extended usage, marked critical, and a
// certificate other than the file's signer's.
TimestampCheck CheckRfc3161Timestamp(const Authenticode& authenticode, const ASN1_STRING* token,
                                     const std::string& trustedRoots);
TimestampCheck CheckCountersignature(const Authenticode& authenticode, const ASN1_STRING* counterSigner,
                                     const std::string& trustedRoots);

} // namespace platform::signature
