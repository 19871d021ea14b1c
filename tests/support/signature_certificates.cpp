/*
 * Builds test certificates by driving the openssl command line inside one folder that holds an
 * openssl ca configuration, its database and every key, request and certificate. The constructor
 * writes the configuration with the folder's path filled in. MakeRoot and Issue each make a key
 * and request with Request, then pass them to Sign. Sign self-signs a root or signs under an
 * issuer's certificate and key, and a Usage picks one named extension section of the
 * configuration.
 */
#include "support/signature_certificates.h"

#include "support/signature_tools.h"

#include <fstream>

namespace tavlo::test {

namespace {

// One extension section per kind of certificate. Time-stamping is critical and alone, as RFC 3161 asks.
constexpr const char* kConfig = R"([ca]
default_ca = test
[test]
database = @DIR@/index.txt
new_certs_dir = @DIR@/issued
serial = @DIR@/serial
default_md = sha256
policy = any
unique_subject = no
copy_extensions = none
string_mask = utf8only
[any]
commonName = supplied
organizationName = optional
[root]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[codesigning]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
[serverauth]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
[noextended]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
[timestamping]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = critical,timeStamping
[intermediate]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
[intermediate_serverauth]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
extendedKeyUsage = serverAuth
[intermediate_codesigning]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
extendedKeyUsage = codeSigning
[codesigning_keyencipherment]
basicConstraints = CA:FALSE
keyUsage = critical,keyEncipherment
extendedKeyUsage = codeSigning
[codesigning_ca]
basicConstraints = critical,CA:TRUE
keyUsage = critical,digitalSignature,keyCertSign
extendedKeyUsage = codeSigning
[codesigning_timestamping]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning,timeStamping
[timestamping_not_critical]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = timeStamping
[timestamping_codesigning]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = critical,timeStamping,codeSigning
)";

// Maps each usage to its section name in kConfig; a value outside the enumeration falls back to
// the section without extended usage.
const char* SectionOf(Usage usage) {
    switch (usage) {
    case Usage::Root:
        return "root";
    case Usage::CodeSigning:
        return "codesigning";
    case Usage::ServerAuth:
        return "serverauth";
    case Usage::NoExtendedUsage:
        return "noextended";
    case Usage::TimeStamping:
        return "timestamping";
    case Usage::Intermediate:
        return "intermediate";
    case Usage::IntermediateServerAuth:
        return "intermediate_serverauth";
    case Usage::IntermediateCodeSigning:
        return "intermediate_codesigning";
    case Usage::CodeSigningKeyEncipherment:
        return "codesigning_keyencipherment";
    case Usage::CodeSigningCa:
        return "codesigning_ca";
    case Usage::CodeSigningAndTimeStamping:
        return "codesigning_timestamping";
    case Usage::TimeStampingNotCritical:
        return "timestamping_not_critical";
    case Usage::TimeStampingAndCodeSigning:
        return "timestamping_codesigning";
    }
    return "noextended";
}

// Replaces the whole file each time, and the temporary stream closes at the end of the statement.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace

CertificateMaker::CertificateMaker(std::filesystem::path folder) : folder_(std::move(folder)) {
    // openssl ca writes a copy of each signed certificate into new_certs_dir, so the folder must
    // exist before the first signing.
    std::filesystem::create_directories(folder_ / "issued");
    config_ = folder_ / "ca.cnf";
    // openssl ca reads its database paths relative to the current folder unless they are absolute.
    std::string config = kConfig;
    // Replaces every "@DIR@", whose length is the 5 below, with the folder's path.
    for (std::size_t at; (at = config.find("@DIR@")) != std::string::npos;)
        config.replace(at, 5, folder_.string());
    WriteText(config_, config);
    // An empty index.txt starts the openssl ca database, and each signing appends to it.
    // unique_subject = no lets two certificates share a subject.
    WriteText(folder_ / "index.txt", "");
}

std::filesystem::path CertificateMaker::Request(const std::string& name, const std::string& subject, KeyType key) {
    // The key goes to <name>.key and the request to <name>.csr, so a later call with the same name
    // overwrites both. -nodes leaves the key unencrypted.
    const auto request = folder_ / (name + ".csr");
    std::vector<std::string> argv = {
        "openssl",        "req",   "-new", "-utf8", "-nodes", "-keyout", (folder_ / (name + ".key")).string(), "-out",
        request.string(), "-subj", subject};
    // RSA keys are 2048 bits; otherwise the key is EC on the P-256 curve.
    if (key == KeyType::Rsa)
        argv.insert(argv.end(), {"-newkey", "rsa:2048"});
    else
        argv.insert(argv.end(), {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"});
    RunTool(argv, folder_ / "tool.log");
    return request;
}

void CertificateMaker::Sign(const std::filesystem::path& request, const std::filesystem::path& out,
                            const char* extensions, const Validity& validity, const std::string& serialHex,
                            const Certificate* issuer, const std::filesystem::path& selfKey) {
    // openssl ca takes the serial from this file, so writing it right before each signing gives
    // the certificate the serial asked for. For example, "1A2B3C4D5E" becomes the line
    // "1A2B3C4D5E\n".
    WriteText(folder_ / "serial", serialHex + "\n");
    // -extensions names the configuration section whose extensions go into the certificate, and
    // copy_extensions = none drops any the request carried. -startdate and -enddate set the dates
    // directly, so past and future validity can both be made.
    std::vector<std::string> argv = {"openssl",        "ca",          "-batch",   "-notext",        "-config",
                                     config_.string(), "-extensions", extensions, "-startdate",     validity.start,
                                     "-enddate",       validity.end,  "-in",      request.string(), "-out",
                                     out.string()};
    // With an issuer, its certificate and key sign the request; without one, -selfsign signs it
    // with its own key, which makes a root.
    if (issuer) {
        argv.insert(argv.end(), {"-cert", issuer->cert.string(), "-keyfile", issuer->key.string()});
    } else {
        argv.insert(argv.end(), {"-selfsign", "-keyfile", selfKey.string()});
    }
    RunTool(argv, folder_ / "tool.log");
}

Certificate CertificateMaker::MakeRoot(const std::string& name, const std::string& subject, const Validity& validity,
                                       const std::string& serialHex) {
    // The paths follow Request's naming, so made.key is the key Request is about to write.
    const Certificate made{folder_ / (name + ".pem"), folder_ / (name + ".key")};
    // Roots always get an EC key and the root section.
    Sign(Request(name, subject, KeyType::Ec), made.cert, "root", validity, serialHex, nullptr, made.key);
    return made;
}

Certificate CertificateMaker::Issue(const Certificate& issuer, const std::string& name, const std::string& subject,
                                    Usage usage, const Validity& validity, const std::string& serialHex, KeyType key) {
    const Certificate made{folder_ / (name + ".pem"), folder_ / (name + ".key")};
    // The self key stays empty because the issuer signs.
    Sign(Request(name, subject, key), made.cert, SectionOf(usage), validity, serialHex, &issuer, {});
    return made;
}

} // namespace tavlo::test
