/*
 * Produces the signed PE files and certificates that signature tests read, and hands each test
 * process a folder of its own. MakeAll issues the roots, leaves and time-stamping certificates
 * through CertificateMaker and writes the two unsigned minimal PEs. It then signs copies with
 * osslsigncode, each case differing in certificate, digest, timestamp or one header field. When
 * the build defines a cache path and key, MakeCache makes that folder once and Owner copies it;
 * otherwise Owner runs MakeAll in its temporary folder. SignedFiles builds the Owner on first use.
 */
#include "support/signature_fixtures.h"

#include "support/signature_certificates.h"
#include "support/signature_pe_writer.h"
#include "support/signature_tools.h"
#include "support/temp_folder.h"

#include <unistd.h>

#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace tavlo::test {

namespace {

// These dates are in the YYYYMMDDHHMMSSZ form openssl ca takes. kOnly2020 covers 2020 alone and
// kFrom2021 starts after it, which the expired and not-yet-valid cases rely on.
const Validity kLongLived{"20190101000000Z", "20450101000000Z"};
const Validity kOnly2020{"20200101000000Z", "20210101000000Z"};
const Validity kFrom2021{"20210101000000Z", "20450101000000Z"};
// Unix seconds, passed to osslsigncode as both signing time and timestamp time.
constexpr const char* kInside2020 = "1593561600"; // 2020-07-01
constexpr const char* kAfter2020 = "1640995200";  // 2022-01-01
// Hex serial of the valid files' leaf, which Describe reports to the tests.
constexpr const char* kSignerSerial = "1A2B3C4D5E";
constexpr const char* kSignerName = "Tavlo Deneme İmzacı";
// Written last into a finished cache: a folder without it, or with another key, is made again.
constexpr const char* kKeyFile = "fixtures.key";

// Offsets in the minimal PE32: the optional header at 0x58, its one section header at 0x138.
constexpr std::size_t kSizeOfHeaders = 0x58 + 60;
// 0x138 + 16 = 0x148 is the size-of-raw-data field of the one section header. Likewise
// kSizeOfHeaders is 0x58 + 60 = 0x94, the size-of-headers field that WriteOptionalHeader fills.
constexpr std::size_t kSectionRawSize = 0x138 + 16;

// An aggregate, so call sites write {&leaf} or give the fields in order up to the one they change.
struct Signer {
    const Certificate* leaf;
    const Certificate* tsa = nullptr; // built-in TSA of osslsigncode when set
    std::string tsaTime = {};
    const char* digest = "sha256";
    fs::path chain = {}; // the leaf and its intermediate, when the leaf is not issued by the root
};

void Sign(const fs::path& folder, const fs::path& in, const std::string& out, const Signer& signer) {
    // A chain file takes the place of the leaf's own PEM as the certificates handed to
    // osslsigncode.
    const fs::path certs = signer.chain.empty() ? signer.leaf->cert : signer.chain;
    std::vector<std::string> argv = {
        "osslsigncode", "sign", "-certs", certs.string(), "-key", signer.leaf->key.string(), "-h", signer.digest};
    // The same time goes to -TSA-time and -time, so the countersignature and the signing time
    // agree. tsaTime has to be set whenever tsa is.
    if (signer.tsa) {
        argv.insert(argv.end(), {"-TSA-certs", signer.tsa->cert.string(), "-TSA-key", signer.tsa->key.string(),
                                 "-TSA-time", signer.tsaTime, "-time", signer.tsaTime});
    }
    argv.insert(argv.end(), {"-in", in.string(), "-out", (folder / out).string()});
    RunTool(argv, folder / "tool.log");
}

fs::path Chain(const fs::path& folder, const std::string& name, const Certificate& leaf, const Certificate& ca) {
    const fs::path chain = folder / (name + "-chain.pem");
    // Leaf first, then its CA, the order SignPe documents for chains.
    WriteText(chain, ReadText(leaf.cert) + ReadText(ca.cert));
    return chain;
}

// The minimal PE32 with one field changed, signed as it is.
void SignReshaped(const fs::path& folder, const std::string& out, std::size_t field, std::uint32_t value,
                  const Certificate& leaf) {
    // Only the PE32 form is reshaped, and the field is rewritten before signing so that the
    // signature covers the changed header.
    std::vector<std::uint8_t> pe = MinimalPe(false);
    PutU32(pe, field, value);
    const fs::path in = folder / ("reshaped-" + out);
    WriteBytes(in, pe);
    // The unsigned reshaped copy stays in the folder as reshaped-<out>.
    Sign(folder, in, out, {&leaf});
}

void MakeChainFiles(const fs::path& folder, CertificateMaker& ca, const Certificate& root) {
    const Certificate plainCa =
        ca.Issue(root, "intermediate-ca", "/CN=Tavlo Ara CA", Usage::Intermediate, kLongLived, "41");
    const Certificate codeCa =
        ca.Issue(root, "code-ca", "/CN=Tavlo Code CA", Usage::IntermediateCodeSigning, kLongLived, "42");
    const Certificate serverCa =
        ca.Issue(root, "server-ca", "/CN=Tavlo Server CA", Usage::IntermediateServerAuth, kLongLived, "43");
    const Certificate underPlain =
        ca.Issue(plainCa, "under-plain", "/CN=Below A Plain CA", Usage::CodeSigning, kLongLived, "44");
    const Certificate underCode =
        ca.Issue(codeCa, "under-code", "/CN=Below A Code CA", Usage::CodeSigning, kLongLived, "45");
    const Certificate underServer =
        ca.Issue(serverCa, "under-server", "/CN=Below A Server CA", Usage::CodeSigning, kLongLived, "46");
    const fs::path pe = folder / "unsigned.exe";
    Sign(folder, pe, "intermediate.exe",
         {&underPlain, nullptr, {}, "sha256", Chain(folder, "under-plain", underPlain, plainCa)});
    Sign(folder, pe, "code-intermediate.exe",
         {&underCode, nullptr, {}, "sha256", Chain(folder, "under-code", underCode, codeCa)});
    Sign(folder, pe, "server-intermediate.exe",
         {&underServer, nullptr, {}, "sha256", Chain(folder, "under-server", underServer, serverCa)});
}

// tsa-not-critical and tsa-and-code are issued only for their .pem and .key files and sign nothing
// here. The other three each sign unsigned.exe.
void MakeUsageFiles(const fs::path& folder, CertificateMaker& ca, const Certificate& root) {
    const Certificate noSignature = ca.Issue(root, "key-encipherment", "/CN=Key Encipherment Only",
                                             Usage::CodeSigningKeyEncipherment, kLongLived, "51");
    const Certificate caLeaf = ca.Issue(root, "ca-leaf", "/CN=Signing CA", Usage::CodeSigningCa, kLongLived, "52");
    const Certificate dualUse =
        ca.Issue(root, "dual-use", "/CN=Dual Use Of 2020", Usage::CodeSigningAndTimeStamping, kOnly2020, "53");
    ca.Issue(root, "tsa-not-critical", "/CN=TSA Not Critical", Usage::TimeStampingNotCritical, kLongLived, "54");
    ca.Issue(root, "tsa-and-code", "/CN=TSA And Code", Usage::TimeStampingAndCodeSigning, kLongLived, "55");
    const fs::path pe = folder / "unsigned.exe";
    Sign(folder, pe, "no-digital-signature.exe", {&noSignature});
    Sign(folder, pe, "ca-leaf.exe", {&caLeaf});
    Sign(folder, pe, "dual-use.exe", {&dualUse});
}

// The roots come before anything issued under them. The unsigned PEs must be on disk before any
// Sign call and before MakeChainFiles and MakeUsageFiles, which read unsigned.exe. Every
// certificate gets a serial of its own.
void MakeAll(const fs::path& folder) {
    CertificateMaker ca(folder);
    const Certificate root = ca.MakeRoot("root", "/CN=Tavlo Test Root/O=Tavlo Test", kLongLived, "01");
    const Certificate other = ca.MakeRoot("other-root", "/CN=Unrelated Root/O=Elsewhere", kLongLived, "02");
    const Certificate leaf = ca.Issue(root, "leaf", std::string("/CN=") + kSignerName + "/O=Tavlo Test",
                                      Usage::CodeSigning, kLongLived, kSignerSerial);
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

    const auto plainPe = folder / "unsigned.exe";
    WriteBytes(plainPe, MinimalPe(false));
    const auto plainPe64 = folder / "unsigned-pe32plus.exe";
    WriteBytes(plainPe64, MinimalPe(true));

    Sign(folder, plainPe, "valid.exe", {&leaf});
    Sign(folder, plainPe64, "valid-pe32plus.exe", {&leaf});
    Sign(folder, plainPe, "valid-sha1.exe", {&leaf, nullptr, {}, "sha1"});
    Sign(folder, plainPe, "valid-sha512.exe", {&leaf, nullptr, {}, "sha512"});
    Sign(folder, plainPe, "valid-rsa.exe", {&rsa});
    Sign(folder, plainPe, "md5.exe", {&rsa, nullptr, {}, "md5"});
    Sign(folder, plainPe, "other-root.exe", {&foreign});
    Sign(folder, plainPe, "server-usage.exe", {&server});
    Sign(folder, plainPe, "no-extended-usage.exe", {&plain});
    Sign(folder, plainPe, "expired.exe", {&expired});
    // The expired 2020 leaf is timestamped four ways. The test TSA stamps it inside 2020 and again
    // in 2022. A TSA valid only from 2021 and one under the other root each stamp it inside 2020.
    Sign(folder, plainPe, "expired-timestamped.exe", {&expired, &tsa, kInside2020});
    Sign(folder, plainPe, "expired-late-timestamp.exe", {&expired, &tsa, kAfter2020});
    Sign(folder, plainPe, "tsa-not-yet-valid.exe", {&expired, &lateTsa, kInside2020});
    Sign(folder, plainPe, "tsa-other-root.exe", {&expired, &foreignTsa, kInside2020});
    // kFutureTimestamp is an integer, turned into its decimal string for osslsigncode.
    Sign(folder, plainPe, "future-timestamp.exe", {&leaf, &tsa, std::to_string(kFutureTimestamp)});
    // The section's raw data and the headers of these two run from 0x200 to 0x600, the table starts at 0x400.
    SignReshaped(folder, "section-into-table.exe", kSectionRawSize, 0x400, leaf);
    SignReshaped(folder, "headers-into-table.exe", kSizeOfHeaders, 0x600, leaf);
    MakeChainFiles(folder, ca, root);
    MakeUsageFiles(folder, ca, root);
}

// trustedRoots and otherRoots are the PEMs that MakeRoot wrote as root.pem and other-root.pem.
SignatureFixtures Describe(const fs::path& folder) {
    return {folder, folder / "root.pem", folder / "other-root.pem", kSignerSerial, kSignerName};
}

#if defined(TAVLO_SIGNED_FILES_CACHE) && defined(TAVLO_SIGNED_FILES_KEY)
const fs::path kCache = TAVLO_SIGNED_FILES_CACHE;

// True only when fixtures.key holds exactly the build's key. MakeCache writes that file last, so a
// folder that matches is complete.
bool Current(const fs::path& folder) {
    return ReadText(folder / kKeyFile) == TAVLO_SIGNED_FILES_KEY;
}

// Made beside the cache and renamed into place, so that a process reading the cache never sees half of it.
void MakeCache() {
    // A current cache is reused as it is.
    if (Current(kCache))
        return;
    MakeFolder(kCache.parent_path());
    // mkdtemp makes a fresh folder beside the cache. The rename below then stays within one parent
    // folder, and no two processes build in the same place.
    std::string pattern = (kCache.parent_path() / (kCache.filename().string() + ".new-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a folder beside " + kCache.string());
    const fs::path made = pattern;
    MakeAll(made);
    WriteText(made / kKeyFile, TAVLO_SIGNED_FILES_KEY);
    std::error_code error;
    // The rename fails when a folder already sits at the cache path. If that folder is current,
    // another process finished first and it is kept. Otherwise it is a stale cache and is
    // replaced, and a second failure throws.
    fs::rename(made, kCache, error);
    if (error && !Current(kCache)) {
        fs::remove_all(kCache); // made by other code
        fs::rename(made, kCache);
    }
    // After a successful rename, made no longer exists, so nothing is removed and the error code
    // keeps this quiet.
    fs::remove_all(made, error); // another process put its cache in place first
}
#endif

// The folder goes at the end of the process, and at once when a fixture cannot be made.
struct Owner {
    // Declared before fixtures, so the folder exists when Describe reads its path in the member
    // initializer.
    TempFolder folder{"tavlo-signature"};
    SignatureFixtures fixtures = Describe(folder.path());
    Owner() {
#if defined(TAVLO_SIGNED_FILES_CACHE) && defined(TAVLO_SIGNED_FILES_KEY)
        MakeCache();
        // The copy belongs to this process, so tests can change or remove files without touching
        // the shared cache.
        fs::copy(kCache, folder.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
#else
        MakeAll(folder.path());
#endif
    }
};

} // namespace

// A function-local static is built on the first call, once per process even with several threads,
// and destroyed at exit together with its folder. If the constructor throws, the next call tries
// again.
const SignatureFixtures& SignedFiles() {
    static const Owner owner;
    return owner.fixtures;
}

// Without a configured cache it does nothing, and SignedFiles builds everything in its own folder.
void PrepareSignedFiles() {
#if defined(TAVLO_SIGNED_FILES_CACHE) && defined(TAVLO_SIGNED_FILES_KEY)
    MakeCache();
#endif
}

// Signs with SHA-256 and no timestamp. The certificates path is used as the leaf's PEM, so a chain
// file works as well, and tool.log goes beside out.
void SignPe(const fs::path& certificates, const fs::path& key, const fs::path& in, const fs::path& out) {
    const Certificate signer{certificates, key};
    Sign(out.parent_path(), in, out.filename().string(), {&signer});
}

} // namespace tavlo::test
