#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <vector>

namespace tavlo::test {

// Signed files that osslsigncode does not make, made by editing the PKCS#7 data of a signed PE32 with OpenSSL
// and rebuilding its certificate table.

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

// The same file with a copy of its signer info beside it: two signers.
std::vector<std::uint8_t> AddSecondSigner(const std::vector<std::uint8_t>& signedPe32);

} // namespace tavlo::test
