#pragma once

#include "platform/signature/signature.h"
#include "support/signature_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tavlo::test {

struct Answer {
    int result;
    std::string text;
};

// Calls VerifySignature as the launch does: a 1024-byte buffer, the length 1024.
inline Answer Verify(const std::filesystem::path& file) {
    char buffer[1024] = "";
    const int result = platform::signature::VerifySignature(file.c_str(), buffer, sizeof buffer);
    return {result, buffer};
}

inline Answer SigningInfo(const std::filesystem::path& file) {
    char buffer[1024] = "";
    const int result = platform::signature::ReturnSigningInfo(file.c_str(), buffer, sizeof buffer);
    return {result, buffer};
}

// Every test starts from the test root as the trusted roots, whatever a test before it set.
class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override { platform::signature::SetTrustedRoots(Files().trustedRoots.string()); }
    void TearDown() override { platform::signature::SetTrustedRoots(""); }
    static const SignatureFixtures& Files() { return SignedFiles(); }
};

} // namespace tavlo::test
