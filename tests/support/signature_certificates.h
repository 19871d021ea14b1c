#pragma once

#include <filesystem>
#include <string>

namespace tavlo::test {

// Test certificates made with the openssl command line in a temporary folder. Every certificate gets its
// own dates (openssl ca -startdate/-enddate), so that expired signers and timestamp authorities that are
// not yet valid can be made.
struct Certificate {
    std::filesystem::path cert; // PEM
    std::filesystem::path key;  // PEM, unencrypted
};

enum class Usage {
    Root,
    CodeSigning,
    ServerAuth,
    NoExtendedUsage,
    TimeStamping,
    Intermediate,               // a CA below the root, no extended usage
    IntermediateServerAuth,     // a CA limited to server authentication
    IntermediateCodeSigning,    // a CA limited to code signing
    CodeSigningKeyEncipherment, // code signing, but a key usage without digital signatures
    CodeSigningCa,              // code signing, and itself a CA
    CodeSigningAndTimeStamping, // both usages, time-stamping not alone
    TimeStampingNotCritical,    // time-stamping alone, the extension not critical
    TimeStampingAndCodeSigning, // time-stamping critical, but beside code signing
};

// P-256 keys are made in a moment; RSA is what most real code-signing certificates carry.
enum class KeyType { Ec, Rsa };

struct Validity {
    std::string start; // YYYYMMDDHHMMSSZ
    std::string end;
};

class CertificateMaker {
public:
    explicit CertificateMaker(std::filesystem::path folder);

    Certificate MakeRoot(const std::string& name, const std::string& subject, const Validity& validity,
                         const std::string& serialHex);
    Certificate Issue(const Certificate& issuer, const std::string& name, const std::string& subject, Usage usage,
                      const Validity& validity, const std::string& serialHex, KeyType key = KeyType::Ec);

private:
    std::filesystem::path Request(const std::string& name, const std::string& subject, KeyType key);
    void Sign(const std::filesystem::path& request, const std::filesystem::path& out, const char* extensions,
              const Validity& validity, const std::string& serialHex, const Certificate* issuer,
              const std::filesystem::path& selfKey);

    std::filesystem::path folder_;
    std::filesystem::path config_;
};

} // namespace tavlo::test
