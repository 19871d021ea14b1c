#pragma once

#include <filesystem>
#include <string>

namespace tavlo::test {

// Signed programs for the signature tests, made from a minimal PE, test certificates and osslsigncode. They
// are made once per test run into a cache in the build folder, keyed by the content of the code that makes
// them (the test run's set-up step makes it; a test process finding no current cache makes it itself), and
// each test process works on a copy of its own (removed at exit). Names of the files below the folder:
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
//   future-timestamp.exe                            timestamped by the test TSA at kFutureTimestamp
//   section-into-table.exe                          its section's raw data reaches into the certificate table
//   headers-into-table.exe                          its SizeOfHeaders reaches into the certificate table
//   intermediate.exe                                a leaf below an intermediate CA without extended usage
//   code-intermediate.exe                           ... below an intermediate limited to code signing
//   server-intermediate.exe                         ... below an intermediate limited to server authentication
//   no-digital-signature.exe                        a leaf whose key usage is key encipherment only
//   ca-leaf.exe                                     a leaf that is itself a CA
//   dual-use.exe                                    a leaf of 2020 with code signing and time-stamping usage
// Certificates and keys (name.pem, name.key) for countersignatures: tsa, late-tsa, foreign-tsa, leaf,
// dual-use, tsa-not-critical (time-stamping alone, not critical), tsa-and-code (critical, beside code signing).
struct SignatureFixtures {
    std::filesystem::path folder;
    std::filesystem::path trustedRoots; // PEM of the test root (the deployment's TrustedRoots)
    std::filesystem::path otherRoots;   // PEM of the unrelated root
    std::string signerSerial;           // serial number of the valid files' signer, in hex
    std::string signerName;             // common name of that signer (UTF-8, with Turkish letters)

    std::filesystem::path File(const std::string& name) const { return folder / name; }
};

// 2040-01-01, inside the test TSA's validity and long after any test runs.
constexpr long long kFutureTimestamp = 2208988800;

const SignatureFixtures& SignedFiles();

// Makes the cache when it is missing or was made by other code; the test run's set-up step.
void PrepareSignedFiles();

// Signs a PE file with osslsigncode (SHA-256, no timestamp) under a certificate (or a chain: the leaf first)
// and its key.
void SignPe(const std::filesystem::path& certificates, const std::filesystem::path& key,
            const std::filesystem::path& in, const std::filesystem::path& out);

} // namespace tavlo::test
