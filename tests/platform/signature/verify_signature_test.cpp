#include "platform/signature/image_source.h"
#include "platform/signature/verify_image.h"
#include "signature_test_support.h"
#include "support/signature_pe_writer.h"

#include <fcntl.h>
#include <unistd.h>

namespace tavlo::test {
namespace {

constexpr const char* kVerified = "The file's signature is verified\r\n";

struct FileCase {
    const char* file;
    int result;
    const char* text; // the whole text, or its start when it ends in OpenSSL's own words
};

// What each kind of signed file answers under the test root.
const FileCase kFileCases[] = {
    {"valid.exe", 0, kVerified},
    {"valid-pe32plus.exe", 0, kVerified},
    {"valid-sha1.exe", 0, kVerified},
    {"valid-sha512.exe", 0, kVerified},
    {"valid-rsa.exe", 0, kVerified},
    {"md5.exe", 1, "The signature uses an unsupported digest algorithm\r\n"},
    {"unsigned.exe", 1, "The file is not signed\r\n"},
    {"other-root.exe", 1, "The signing certificate is not trusted: unable to get local issuer certificate\r\n"},
    {"server-usage.exe", 1, "The signing certificate lacks the code-signing usage\r\n"},
    {"no-extended-usage.exe", 1, "The signing certificate lacks the code-signing usage\r\n"},
    {"expired.exe", 1, "The signing certificate is not trusted: certificate has expired\r\n"},
    {"expired-timestamped.exe", 0, kVerified},
    {"expired-late-timestamp.exe", 1, "The signing certificate is not trusted: certificate has expired\r\n"},
    // The TSA chain is checked at the timestamp's time: this TSA certificate starts only after it.
    {"tsa-not-yet-valid.exe", 1,
     "The signature's timestamp is not valid: certificate verify error (Verify error:certificate is not yet valid)"},
    {"tsa-other-root.exe", 1,
     "The signature's timestamp is not valid: certificate verify error (Verify error:unable to get local issuer "
     "certificate)"},
    // A trusted authority's time that has not come yet.
    {"future-timestamp.exe", 1, "The signature's timestamp lies in the future\r\n"},
    // What the loader maps from the certificate table is not covered by the image hash.
    {"section-into-table.exe", 1, "A section of the program reaches into the certificate table\r\n"},
    {"headers-into-table.exe", 1, "The program headers reach into the certificate table\r\n"},
    // Every certificate of the chain that limits its usage must allow code signing.
    {"intermediate.exe", 0, kVerified},
    {"code-intermediate.exe", 0, kVerified},
    {"server-intermediate.exe", 1,
     "The signing certificate is not trusted: a certificate of its chain is not allowed to sign code\r\n"},
    {"no-digital-signature.exe", 1,
     "The signing certificate is not trusted: its key usage does not allow digital signatures\r\n"},
    {"ca-leaf.exe", 1, "The signing certificate is not trusted: it is a certification authority\r\n"},
};

TEST_F(SignatureTest, EachSignedFileGivesItsAnswer) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.file);
        const Answer answer = Verify(Files().File(c.file));
        EXPECT_EQ(answer.result, c.result) << answer.text;
        EXPECT_EQ(answer.text.substr(0, std::string(c.text).size()), c.text);
        EXPECT_TRUE(answer.text.ends_with("\r\n")) << answer.text;
    }
}

// A timestamp may lie up to five minutes after the verifier's clock, for clocks that differ, and no more.
TEST_F(SignatureTest, ATimestampMayLieAFewMinutesAhead) {
    const std::vector<std::uint8_t> file = ReadBytes(Files().File("future-timestamp.exe"));
    const platform::signature::MemoryImage image(file);
    struct Case {
        std::time_t now;
        bool ok;
    };
    for (const Case& c : {Case{kFutureTimestamp - 4 * 60, true}, Case{kFutureTimestamp - 5 * 60, true},
                          Case{kFutureTimestamp - 5 * 60 - 1, false}, Case{kFutureTimestamp - 86400, false}}) {
        SCOPED_TRACE(c.now);
        const auto verdict = platform::signature::VerifyImage(image, Files().trustedRoots.string(), c.now);
        EXPECT_EQ(verdict.ok, c.ok) << verdict.text;
    }
}

} // namespace
} // namespace tavlo::test

namespace tavlo::test {
namespace {

using platform::signature::SetTrustedRoots;

// The roots decide: under the unrelated root only the file signed under it verifies.
TEST_F(SignatureTest, TheTrustedRootsSettingDecidesWhichSignerIsTrusted) {
    SetTrustedRoots(Files().otherRoots.string());
    EXPECT_EQ(Verify(Files().File("other-root.exe")).result, 0);
    const Answer valid = Verify(Files().File("valid.exe"));
    EXPECT_NE(valid.result, 0);
    EXPECT_EQ(valid.text, "The signing certificate is not trusted: unable to get local issuer certificate\r\n");
}

// An empty setting means the system's store, which does not hold the test root.
TEST_F(SignatureTest, AnEmptySettingUsesTheSystemStore) {
    SetTrustedRoots("");
    const Answer valid = Verify(Files().File("valid.exe"));
    EXPECT_NE(valid.result, 0);
    EXPECT_EQ(valid.text, "The signing certificate is not trusted: unable to get local issuer certificate\r\n");
}

TEST_F(SignatureTest, AnUnreadableRootsFileRefusesEverySignature) {
    const auto missing = Files().File("no-such-roots.pem");
    SetTrustedRoots(missing.string());
    const Answer valid = Verify(Files().File("valid.exe"));
    EXPECT_NE(valid.result, 0);
    EXPECT_TRUE(valid.text.starts_with("The trusted roots file " + missing.string() + " cannot be read: "))
        << valid.text;

    const auto empty = Files().File("empty-roots.pem");
    WriteBytes(empty, {});
    SetTrustedRoots(empty.string());
    const Answer none = Verify(Files().File("valid.exe"));
    EXPECT_NE(none.result, 0);
    EXPECT_TRUE(none.text.starts_with("The trusted roots file " + empty.string())) << none.text;
}

} // namespace
} // namespace tavlo::test

namespace tavlo::test {
namespace {

// The calls on an open file read that file from its start, whatever its name names by now, and leave its
// position where it was.
TEST_F(SignatureTest, AnOpenFileIsCheckedWhateverItsNameHoldsByNow) {
    const auto copy = Files().File("open-copy.exe");
    std::filesystem::copy_file(Files().File("valid.exe"), copy, std::filesystem::copy_options::overwrite_existing);
    const int descriptor = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::lseek(descriptor, 100, SEEK_SET), 100);
    std::filesystem::copy_file(Files().File("unsigned.exe"), Files().File("open-swap.exe"),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(Files().File("open-swap.exe"), copy);
    char buffer[1024] = "";
    EXPECT_EQ(platform::signature::VerifyOpenFile(descriptor, buffer, sizeof buffer), 0) << buffer;
    EXPECT_STREQ(buffer, "The file's signature is verified\r\n");
    EXPECT_EQ(platform::signature::ReturnOpenFileSigningInfo(descriptor, buffer, sizeof buffer), 0) << buffer;
    EXPECT_EQ(::lseek(descriptor, 0, SEEK_CUR), 100);
    EXPECT_NE(Verify(copy).result, 0) << "the name now names the unsigned file";
    ::close(descriptor);
    EXPECT_NE(platform::signature::VerifyOpenFile(-1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "The file cannot be read: Bad file descriptor\r\n");
}

} // namespace
} // namespace tavlo::test
