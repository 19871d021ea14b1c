#pragma once

#include <filesystem>
#include <string>

namespace tavlo::test {

// Signed programs for the signature layer's tests, made once per test process in a temporary folder (removed
// at exit) from a minimal PE, test certificates and osslsigncode. Names of the files below the folder:
//   valid.exe, valid-pe32plus.exe,                  signed by the code-signing leaf under the test root
//   valid-sha1.exe, valid-sha512.exe                (the image digest: SHA-256, SHA-1, SHA-512)
//   valid-rsa.exe, md5.exe                          an RSA code-signing leaf; SHA-256, and MD5 as image digest
//   unsigned.exe, unsigned-pe32plus.exe             the minimal PEs as written
//   other-root.exe                                  a code-signing leaf under an unrelated root
//   server-usage.exe, no-extended-usage.exe         leaves without the code-signing usage
//   expired.exe                                     a leaf valid only in 2020, no timestamp
//   expired-timestamped.exe                         the same leaf, timestamped inside its validity
//   expired-late-timestamp.exe                      the same leaf, timestamped after it expired
//   tsa-not-yet-valid.exe                           timestamped by a TSA whose certificate starts later
//   tsa-other-root.exe                              timestamped by a TSA under the unrelated root
struct SignatureFixtures {
    std::filesystem::path folder;
    std::filesystem::path trustedRoots; // PEM of the test root (the deployment's TrustedRoots)
    std::filesystem::path otherRoots;   // PEM of the unrelated root
    std::string signerSerial;           // serial number of the valid files' signer, in hex
    std::string signerName;             // common name of that signer (UTF-8, with Turkish letters)

    std::filesystem::path File(const std::string& name) const { return folder / name; }
};

const SignatureFixtures& SignedFiles();

} // namespace tavlo::test
