#include "support/signature_fixtures.h"

#include "support/signature_certificates.h"
#include "support/signature_pe_writer.h"
#include "support/signature_tools.h"
#include "support/temp_folder.h"

namespace tavlo::test {

namespace {

const Validity kLongLived{"20190101000000Z", "20450101000000Z"};
const Validity kOnly2020{"20200101000000Z", "20210101000000Z"};
const Validity kFrom2021{"20210101000000Z", "20450101000000Z"};
constexpr const char* kInside2020 = "1593561600"; // 2020-07-01
constexpr const char* kAfter2020 = "1640995200";  // 2022-01-01

struct Signer {
    const Certificate* leaf;
    const Certificate* tsa = nullptr; // built-in TSA of osslsigncode when set
    const char* tsaTime = nullptr;
    const char* digest = "sha256";
};

void Sign(const std::filesystem::path& folder, const std::filesystem::path& in, const std::string& out,
          const Signer& signer) {
    std::vector<std::string> argv = {
        "osslsigncode", "sign",       "-certs", signer.leaf->cert.string(), "-key", signer.leaf->key.string(),
        "-h",           signer.digest};
    if (signer.tsa) {
        argv.insert(argv.end(), {"-TSA-certs", signer.tsa->cert.string(), "-TSA-key", signer.tsa->key.string(),
                                 "-TSA-time", signer.tsaTime, "-time", signer.tsaTime});
    }
    argv.insert(argv.end(), {"-in", in.string(), "-out", (folder / out).string()});
    RunTool(argv, folder / "tool.log");
}

void MakeAll(SignatureFixtures& f) {
    CertificateMaker ca(f.folder);
    const Certificate root = ca.MakeRoot("root", "/CN=Tavlo Test Root/O=Tavlo Test", kLongLived, "01");
    const Certificate other = ca.MakeRoot("other-root", "/CN=Unrelated Root/O=Elsewhere", kLongLived, "02");
    f.trustedRoots = root.cert;
    f.otherRoots = other.cert;
    f.signerSerial = "1A2B3C4D5E";
    f.signerName = "Tavlo Deneme İmzacı";
    const Certificate leaf =
        ca.Issue(root, "leaf", "/CN=" + f.signerName + "/O=Tavlo Test", Usage::CodeSigning, kLongLived, f.signerSerial);
    const Certificate rsa =
        ca.Issue(root, "rsa-leaf", "/CN=RSA Signer/O=Tavlo Test", Usage::CodeSigning, kLongLived, "25", KeyType::Rsa);
    const Certificate foreign = ca.Issue(other, "foreign", "/CN=Foreign Signer", Usage::CodeSigning, kLongLived, "21");
    const Certificate server = ca.Issue(root, "server", "/CN=Server Only", Usage::ServerAuth, kLongLived, "22");
    const Certificate plain = ca.Issue(root, "plain", "/CN=No Usage", Usage::NoExtendedUsage, kLongLived, "23");
    const Certificate expired = ca.Issue(root, "expired", "/CN=Signer Of 2020", Usage::CodeSigning, kOnly2020, "24");
    const Certificate tsa = ca.Issue(root, "tsa", "/CN=Tavlo Test TSA", Usage::TimeStamping, kLongLived, "31");
    const Certificate lateTsa = ca.Issue(root, "late-tsa", "/CN=Late TSA", Usage::TimeStamping, kFrom2021, "32");
    const Certificate foreignTsa =
        ca.Issue(other, "foreign-tsa", "/CN=Foreign TSA", Usage::TimeStamping, kLongLived, "33");

    const auto plainPe = f.File("unsigned.exe");
    WriteBytes(plainPe, MinimalPe(false));
    const auto plainPe64 = f.File("unsigned-pe32plus.exe");
    WriteBytes(plainPe64, MinimalPe(true));

    Sign(f.folder, plainPe, "valid.exe", {&leaf});
    Sign(f.folder, plainPe64, "valid-pe32plus.exe", {&leaf});
    Sign(f.folder, plainPe, "valid-sha1.exe", {&leaf, nullptr, nullptr, "sha1"});
    Sign(f.folder, plainPe, "valid-sha512.exe", {&leaf, nullptr, nullptr, "sha512"});
    Sign(f.folder, plainPe, "valid-rsa.exe", {&rsa});
    Sign(f.folder, plainPe, "md5.exe", {&rsa, nullptr, nullptr, "md5"});
    Sign(f.folder, plainPe, "other-root.exe", {&foreign});
    Sign(f.folder, plainPe, "server-usage.exe", {&server});
    Sign(f.folder, plainPe, "no-extended-usage.exe", {&plain});
    Sign(f.folder, plainPe, "expired.exe", {&expired});
    Sign(f.folder, plainPe, "expired-timestamped.exe", {&expired, &tsa, kInside2020});
    Sign(f.folder, plainPe, "expired-late-timestamp.exe", {&expired, &tsa, kAfter2020});
    Sign(f.folder, plainPe, "tsa-not-yet-valid.exe", {&expired, &lateTsa, kInside2020});
    Sign(f.folder, plainPe, "tsa-other-root.exe", {&expired, &foreignTsa, kInside2020});
}

// The folder goes at the end of the process, and at once when a fixture cannot be made.
struct Owner {
    TempFolder folder{"tavlo-signature"};
    SignatureFixtures fixtures;
    Owner() {
        fixtures.folder = folder.path();
        MakeAll(fixtures);
    }
};

} // namespace

const SignatureFixtures& SignedFiles() {
    static const Owner owner;
    return owner.fixtures;
}

} // namespace tavlo::test
