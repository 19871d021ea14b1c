/*
 * Verifies signed PE fixtures after AddCountersignature has added an Authenticode
 * countersignature, made with a chosen fixture certificate and key at a chosen time, and after
 * AddSecondSigner has added a second signer info. Each case checks Verify's numeric result and its
 * exact text.
 */
#include "pkcs7_edits.h"
#include "signature_test_support.h"
#include "support/signature_pe_writer.h"

namespace tavlo::test {
namespace {

constexpr std::time_t kInside2020 = 1593561600; // 2020-07-01, inside the expired signer's validity
constexpr std::time_t kAfter2020 = 1640995200;  // 2022-01-01
// The future time comes from kFutureTimestamp in the shared support code.
constexpr std::time_t kFuture = kFutureTimestamp;

// result is 0 when the file verifies and 1 when it is refused, and text is the exact message with
// its CR LF.
struct CounterCase {
    const char* name;
    const char* signedFile;
    const char* counterSigner; // base name of the certificate and key in the fixture folder
    std::time_t time;
    bool overOtherBytes;
    int result;
    const char* text;
};

// The older Authenticode countersignature: verified like an RFC 3161 timestamp, and its time is the time of
// the signer's chain.
TEST_F(SignatureTest, AuthenticodeCountersignaturesGiveTheirAnswer) {
    // Only a countersignature by "tsa" at a time inside the expired signer's validity passes. The
    // refusals show the rules for the countersigner's certificate: its usage must be time-stamping
    // alone and marked critical, it must not be the signer's own, it must chain to the trusted
    // root, and it must be valid at its time. A second timestamp is also refused.
    const CounterCase cases[] = {
        {"inside the signer's validity", "expired.exe", "tsa", kInside2020, false, 0,
         "The file's signature is verified\r\n"},
        {"after the signer expired", "expired.exe", "tsa", kAfter2020, false, 1,
         "The signing certificate is not trusted: certificate has expired\r\n"},
        {"over other bytes", "expired.exe", "tsa", kInside2020, true, 1,
         "The signature's countersignature is not valid: its message digest does not match\r\n"},
        {"by a certificate without time-stamping usage", "expired.exe", "leaf", kInside2020, false, 1,
         "The signature's countersignature is not valid: its certificate is not limited to time-stamping\r\n"},
        // An expired signer that may also time-stamp would backdate its own signature.
        {"by the signer itself, which may also time-stamp", "dual-use.exe", "dual-use", kInside2020, false, 1,
         "The signature's countersignature is not valid: it is made with the signer's own certificate\r\n"},
        {"by another signer that may also time-stamp", "expired.exe", "dual-use", kInside2020, false, 1,
         "The signature's countersignature is not valid: its certificate is not limited to time-stamping\r\n"},
        {"by a TSA whose usage is not critical", "expired.exe", "tsa-not-critical", kInside2020, false, 1,
         "The signature's countersignature is not valid: its certificate is not limited to time-stamping\r\n"},
        {"by a TSA that may also sign code", "expired.exe", "tsa-and-code", kInside2020, false, 1,
         "The signature's countersignature is not valid: its certificate is not limited to time-stamping\r\n"},
        {"at a time to come", "valid.exe", "tsa", kFuture, false, 1,
         "The signature's timestamp lies in the future\r\n"},
        {"by a TSA under another root", "expired.exe", "foreign-tsa", kInside2020, false, 1,
         "The signature's countersignature is not valid: its certificate is not trusted: unable to get local "
         "issuer certificate\r\n"},
        {"by a TSA not yet valid at its time", "expired.exe", "late-tsa", kInside2020, false, 1,
         "The signature's countersignature is not valid: its certificate is not trusted: certificate is not yet "
         "valid\r\n"},
        {"a second timestamp beside an RFC 3161 one", "expired-timestamped.exe", "tsa", kInside2020, false, 1,
         "The signature holds more than one timestamp\r\n"},
    };
    // Every case writes to this one path, overwriting the file the previous case left.
    const auto copy = Files().File("countersigned.exe");
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The certificate and the key are both found from the base name, with ".pem" and ".key"
        // appended.
        const Countersigner by{Files().File(std::string(c.counterSigner) + ".pem"),
                               Files().File(std::string(c.counterSigner) + ".key"), c.time, c.overOtherBytes};
        // The signed fixture is read fresh for each case, so countersignatures never pile up
        // across cases.
        WriteBytes(copy, AddCountersignature(ReadBytes(Files().File(c.signedFile)), by));
        const Answer answer = Verify(copy);
        EXPECT_EQ(answer.result, c.result) << answer.text;
        EXPECT_EQ(answer.text, c.text);
    }
}

} // namespace
} // namespace tavlo::test

namespace tavlo::test {
namespace {

// Two signer infos, each valid on its own: which one would vouch for the file is not decided, so neither does.
TEST_F(SignatureTest, ASignatureWithTwoSignersIsRefused) {
    const auto copy = Files().File("two-signers.exe");
    // The second signer is added to the plain valid.exe, whose single signer verifies on its own.
    WriteBytes(copy, AddSecondSigner(ReadBytes(Files().File("valid.exe"))));
    const Answer answer = Verify(copy);
    // Any non-zero result counts as a refusal; the text pins down the reason.
    EXPECT_NE(answer.result, 0);
    EXPECT_EQ(answer.text, "The signature must have exactly one signer\r\n");
}

} // namespace
} // namespace tavlo::test
