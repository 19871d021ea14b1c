/*
 * Checks where ParsePe finds the checksum, the certificate table entry and the end of the headers
 * in the minimal PE of both optional header kinds. It then damages single fields of the minimal
 * PE32 and checks that VerifyImage refuses each case with its own reason. Each case edits a fresh
 * copy through a lambda and is checked with no trusted roots. The texts are VerifyImage's own,
 * without the CR LF that the exported calls add.
 */
#include "platform/signature/pe_image.h"
#include "platform/signature/verify_image.h"
#include "support/signature_pe_writer.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavlo::test {
namespace {

using platform::signature::Bytes;
using platform::signature::ParsePe;
using platform::signature::PeError;
using platform::signature::PeLayout;
using platform::signature::VerifyImage;

// The fields' places as the PE format defines them, for both kinds of optional header.
TEST(PeLayoutTest, FindsTheChecksumAndTheCertificateEntryOfBothHeaderKinds) {
    // The expected places are these. The checksum is 64 bytes into either optional header. The
    // certificate entry is 16 bytes further in PE32+ (144 against 128), where the fields before
    // the data directories are wider. The headers end after the optional header (224 or 240 bytes)
    // and one 40-byte section header, for example 0x58 + 224 + 40 = 0x160.
    struct Case {
        bool pe32Plus;
        std::size_t checksum;
        std::size_t certEntry;
        std::size_t headersEnd;
    };
    for (const Case& c :
         {Case{false, 0x58 + 64, 0x58 + 128, 0x58 + 224 + 40}, Case{true, 0x58 + 64, 0x58 + 144, 0x58 + 240 + 40}}) {
        SCOPED_TRACE(c.pe32Plus);
        const std::vector<std::uint8_t> pe = MinimalPe(c.pe32Plus);
        const auto parsed = ParsePe(pe);
        ASSERT_TRUE(std::holds_alternative<PeLayout>(parsed)) << std::get<PeError>(parsed).text;
        const PeLayout& layout = std::get<PeLayout>(parsed);
        EXPECT_EQ(layout.checksumOffset, c.checksum);
        EXPECT_EQ(layout.certEntryOffset, c.certEntry);
        EXPECT_EQ(layout.headersEnd, c.headersEnd);
        // Neither minimal PE has a certificate table, so neither counts as signed.
        EXPECT_FALSE(layout.signedImage());
    }
}

// A name for the trace, an edit applied to the minimal PE32, and the exact text VerifyImage must
// give.
struct DamageCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* text;
};

constexpr const char* kNotPe = "The file is not a Windows program or library";
// SizeOfHeaders lies 60 bytes into the optional header.
constexpr std::size_t kSizeOfHeaders = 0x58 + 60;
// SizeOfRawData lies 16 bytes into the first section header, which starts at 0x138 = 0x58 + 224,
// right after the PE32 optional header.
constexpr std::size_t kSectionRawSize = 0x138 + 16;

// Headers whose lengths and offsets point outside the file or make no sense; none may be read beyond the file.
TEST(PeLayoutTest, DamagedHeadersAreRefusedWithTheirReason) {
    // The minimal PE32 is 0x400 bytes long, and the cases cross that limit. A table at 0x300 of
    // 0x200 bytes ends at 0x500, and SizeOfHeaders 0x401 is one byte too many. A table at 0x3F8 of
    // 8 bytes takes the file's last 8 bytes.
    const DamageCase cases[] = {
        {"empty file", [](auto& b) { b.clear(); }, kNotPe},
        {"shorter than a DOS header", [](auto& b) { b.resize(63); }, kNotPe},
        {"no MZ", [](auto& b) { b[0] = 'Z'; }, kNotPe},
        {"PE header beyond the end", [](auto& b) { PutU32(b, 0x3C, 0x3F0); },
         "The file's program header is damaged: the PE header lies outside the file"},
        {"PE offset that overflows", [](auto& b) { PutU32(b, 0x3C, 0xFFFFFFFE); },
         "The file's program header is damaged: the PE header lies outside the file"},
        {"no PE signature", [](auto& b) { b[0x41] = 'X'; }, kNotPe},
        {"optional header beyond the end", [](auto& b) { b[0x54] = 0xFF, b[0x55] = 0xFF; },
         "The file's program header is damaged: the optional header lies outside the file"},
        {"optional header too short", [](auto& b) { b[0x54] = 100, b[0x55] = 0; },
         "The file's program header is damaged: the optional header has no certificate table entry"},
        {"unknown optional header", [](auto& b) { b[0x58] = 0x07, b[0x59] = 0x01; },
         "The file's program header is damaged: the optional header has an unknown format"},
        {"four data directories only", [](auto& b) { PutU32(b, 0x58 + 92, 4); },
         "The file's program header is damaged: the optional header has no certificate table entry"},
        {"section table beyond the end", [](auto& b) { b[0x46] = 0xFF, b[0x47] = 0xFF; },
         "The file's program header is damaged: the section table lies outside the file"},
        {"table offset without a size", [](auto& b) { PutU32(b, 0x58 + 128, 0x400); }, "The file is not signed"},
        {"table beyond the end", [](auto& b) { PutU32(b, 0x58 + 128, 0x300), PutU32(b, 0x58 + 132, 0x200); },
         "The certificate table lies outside the file"},
        {"table too short for an entry",
         [](auto& b) { PutU32(b, 0x58 + 128, 0x3FC), PutU32(b, 0x58 + 132, 4), PutU32(b, kSectionRawSize, 0x100); },
         "The certificate table is too short"},
        {"headers larger than the file", [](auto& b) { PutU32(b, kSizeOfHeaders, 0x401); },
         "The file's program header is damaged: the size of the headers reaches beyond the file"},
        // The loader would map bytes that the image hash leaves out: the table's first bytes, here.
        {"section data into the table", [](auto& b) { PutU32(b, 0x58 + 128, 0x3F8), PutU32(b, 0x58 + 132, 8); },
         "A section of the program reaches into the certificate table"},
        {"headers into the table",
         [](auto& b) {
             // Shrinking the section to 0x100 raw bytes keeps it clear of the table. The only
             // overlap left is SizeOfHeaders 0x3F9, one byte past the table's start at 0x3F8.
             PutU32(b, 0x58 + 128, 0x3F8), PutU32(b, 0x58 + 132, 8), PutU32(b, kSectionRawSize, 0x100),
                 PutU32(b, kSizeOfHeaders, 0x3F9);
         },
         "The program headers reach into the certificate table"},
        {"an empty section may start anywhere",
         [](auto& b) {
             // A section with no raw data is not refused even with a far PointerToRawData (0x138 +
             // 20). The checks therefore go on and stop at the table entry's length.
             PutU32(b, 0x58 + 128, 0x3F8), PutU32(b, 0x58 + 132, 8), PutU32(b, kSectionRawSize, 0),
                 PutU32(b, 0x138 + 20, 0x7FFF0000);
         },
         "The certificate table entry has a wrong length"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = MinimalPe(false);
        c.damage(bytes);
        // A copy of exactly the file's size, so that AddressSanitizer sees a read past its end.
        const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
        const auto verdict = VerifyImage(Bytes(file), "");
        EXPECT_FALSE(verdict.ok);
        EXPECT_EQ(verdict.text, c.text);
    }
}

} // namespace
} // namespace tavlo::test
