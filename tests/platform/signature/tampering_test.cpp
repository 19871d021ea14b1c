#include "signature_test_support.h"
#include "support/signature_pe_writer.h"

#include <algorithm>
#include <functional>

namespace tavlo::test {
namespace {

using ByteEdit = std::function<void(std::vector<std::uint8_t>&)>;

// Offsets of the valid PE32 fixture: PE header at 0x40, optional header at 0x58.
constexpr std::size_t kChecksum = 0x58 + 64;
constexpr std::size_t kCertEntry = 0x58 + 128;

std::size_t TableOffset(const std::vector<std::uint8_t>& b) {
    return GetU32(b, kCertEntry);
}
std::size_t TableSize(const std::vector<std::uint8_t>& b) {
    return GetU32(b, kCertEntry + 4);
}

// The length of the PKCS#7 data (30 82 hi lo ...) that follows the WIN_CERTIFICATE header.
std::size_t DerLength(const std::vector<std::uint8_t>& b) {
    const std::size_t der = TableOffset(b) + 8;
    EXPECT_EQ(b.at(der), 0x30);
    EXPECT_EQ(b.at(der + 1), 0x82);
    return 4 + (std::size_t{b.at(der + 2)} << 8 | b.at(der + 3));
}

// Changes the SpcPeImageData type (1.3.6.1.4.1.311.2.1.15) inside the signature to another Authenticode data
// type, as a signature made for another kind of file would carry.
void RetypeSignedData(std::vector<std::uint8_t>& b) {
    const std::vector<std::uint8_t> oid = {0x06, 0x0A, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x02, 0x01, 0x0F};
    const auto at =
        std::search(b.begin() + static_cast<std::ptrdiff_t>(TableOffset(b)), b.end(), oid.begin(), oid.end());
    ASSERT_NE(at, b.end());
    at[static_cast<std::ptrdiff_t>(oid.size()) - 1] = 0x19;
}

void GrowTable(std::vector<std::uint8_t>& b, const std::vector<std::uint8_t>& extra) {
    b.insert(b.end(), extra.begin(), extra.end());
    PutU32(b, kCertEntry + 4, static_cast<std::uint32_t>(TableSize(b) + extra.size()));
}

struct EditCase {
    const char* name;
    ByteEdit edit;
    int result;
    const char* text; // the text, or its start where OpenSSL's words follow
};

const char* const kHashMismatch = "The file's image hash does not match its signature\r\n";
const char* const kExtraInTable = "The certificate table holds data beyond its one signature\r\n";

const std::vector<EditCase>& EditCases() {
    static const std::vector<EditCase> cases = {
        {"one byte of code changed", [](auto& b) { b[kMinimalPeCodeOffset] ^= 0xFF; }, 1, kHashMismatch},
        {"a header byte changed", [](auto& b) { b[0x48] ^= 0x01; }, 1, kHashMismatch},
        {"a byte of the DOS stub changed", [](auto& b) { b[0x10] ^= 0x01; }, 1, kHashMismatch},
        // The checksum is left out of the image hash, so that signing can rewrite it.
        {"the checksum changed", [](auto& b) { PutU32(b, kChecksum, 0x12345678); }, 0,
         "The file's signature is verified\r\n"},
        // Both ways of counting the entry's length are in use: with its alignment padding and without.
        {"the entry's length without its padding",
         [](auto& b) { PutU32(b, TableOffset(b), static_cast<std::uint32_t>(8 + DerLength(b))); }, 0,
         "The file's signature is verified\r\n"},
        {"bytes appended after the signature", [](auto& b) { b.insert(b.end(), 16, 0); }, 1,
         "Data follows the signature\r\n"},
        {"one byte appended after the signature", [](auto& b) { b.push_back(0); }, 1, "Data follows the signature\r\n"},
        {"the table grown by zero bytes", [](auto& b) { GrowTable(b, std::vector<std::uint8_t>(8, 0)); }, 1,
         kExtraInTable},
        {"the table grown by data",
         [](auto& b) {
             GrowTable(b, {'M', 'Z', 1, 2, 3, 4, 5, 6});
         },
         1, kExtraInTable},
        {"a second certificate entry",
         [](auto& b) {
             const auto table = TableOffset(b);
             GrowTable(b, std::vector<std::uint8_t>(b.begin() + table, b.end()));
         },
         1, kExtraInTable},
        {"the entry's length covering appended data",
         [](auto& b) {
             GrowTable(b, std::vector<std::uint8_t>(8, 0));
             PutU32(b, TableOffset(b), GetU32(b, TableOffset(b)) + 8);
         },
         1, kExtraInTable},
        {"the file cut inside the signature", [](auto& b) { b.resize(b.size() - 100); }, 1,
         "The certificate table lies outside the file\r\n"},
        {"the table entry pointing into the headers", [](auto& b) { PutU32(b, kCertEntry, 0x100); }, 1,
         "The certificate table overlaps the program headers\r\n"},
        {"a table offset that overflows", [](auto& b) { PutU32(b, kCertEntry, 0xFFFFFFF8); }, 1,
         "The certificate table lies outside the file\r\n"},
        {"an old WIN_CERTIFICATE revision", [](auto& b) { b[TableOffset(b) + 5] = 0x01; }, 1,
         "The certificate table does not hold an Authenticode signature\r\n"},
        {"an entry length beyond the table", [](auto& b) { PutU32(b, TableOffset(b), 0x7FFFFFFF); }, 1,
         "The certificate table entry has a wrong length\r\n"},
        // The signature value is the last element of a signature without timestamp.
        {"the signature value changed", [](auto& b) { b[TableOffset(b) + 8 + DerLength(b) - 1] ^= 0x01; }, 1,
         "The signature does not match the signed data: "},
        {"signed data made for another kind of file", RetypeSignedData, 1,
         "The signature is not made for a Windows program or library\r\n"},
        {"the signed data not DER", [](auto& b) { b[TableOffset(b) + 8] = 0x31; }, 1,
         "The signature is not valid PKCS#7 data\r\n"},
        // With the directory entry cleared the file claims no signature: the leftover bytes are plain data.
        {"the table entry cleared", [](auto& b) { PutU32(b, kCertEntry, 0), PutU32(b, kCertEntry + 4, 0); }, 1,
         "The file is not signed\r\n"},
    };
    return cases;
}

TEST_F(SignatureTest, EditedCopiesOfAValidFileGiveTheirAnswer) {
    const std::vector<std::uint8_t> valid = ReadBytes(Files().File("valid.exe"));
    const auto copy = Files().File("edited.exe");
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = valid;
        c.edit(bytes);
        WriteBytes(copy, bytes);
        const Answer answer = Verify(copy);
        EXPECT_EQ(answer.result, c.result) << answer.text;
        EXPECT_EQ(answer.text.substr(0, std::string(c.text).size()), c.text);
    }
}

} // namespace
} // namespace tavlo::test
