#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <vector>

namespace tavlo::test {

// osslsigncode adds RFC 3161 timestamps only; the older Authenticode countersignature (a signer info over the
// signer's signature value, in the unsigned attribute countersignature) is added here with OpenSSL, the way a
// timestamp server of that kind answers, and the signed PE is rebuilt with the grown certificate table.
struct Countersigner {
    std::filesystem::path cert;
    std::filesystem::path key;
    std::time_t signingTime;
    bool overOtherBytes = false; // sign something other than the signer's signature value
};

std::vector<std::uint8_t> AddCountersignature(const std::vector<std::uint8_t>& signedPe32, const Countersigner& by);

} // namespace tavlo::test
