/*
 * Finds and checks the parts of a PE file that Authenticode covers, reading only headers and the
 * certificate table through an ImageSource. ParsePe checks the DOS stub, then the PE signature and
 * COFF header. It then hands off to ReadOptionalHeader, which fills a PeLayout and keeps the
 * optional header and section table in a Headers value. CheckCertificateTable then uses those
 * bytes to refuse a table that overlaps headers or sections or does not end the file.
 * SignatureBlob takes a layout that ParsePe accepted and extracts the DER of the single
 * WIN_CERTIFICATE entry.
 */
#include "platform/signature/pe_image.h"

#include <algorithm>
#include <optional>

namespace platform::signature {

namespace {

constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kLfanewOffset = 0x3C;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::size_t kCertificateDirectory = 4;
// A WIN_CERTIFICATE header is a 4-byte length, a 2-byte revision and a 2-byte type; the two values
// below are the only revision and type accepted.
constexpr std::size_t kWinCertHeaderSize = 8;
constexpr std::uint16_t kWinCertRevision2 = 0x0200;
constexpr std::uint16_t kWinCertTypePkcsSignedData = 0x0002;

// Offsets inside the optional header that differ between PE32 and PE32+.
struct OptionalHeaderShape {
    std::size_t rvaCountOffset;
    std::size_t directoriesOffset;
};

// Compares size against the room left after offset instead of adding the two, so large header
// values cannot wrap around and pass.
bool Fits(std::size_t fileSize, std::size_t offset, std::size_t size) {
    return offset <= fileSize && size <= fileSize - offset;
}

// SizeOfHeaders lies at the same offset in PE32 and PE32+ optional headers.
constexpr std::size_t kSizeOfHeadersOffset = 60;
constexpr std::size_t kSectionRawSizeOffset = 16;
constexpr std::size_t kSectionRawPointerOffset = 20;
// Signatures of a few kilobytes are the rule; a table this large is no signature but a way to fill memory.
constexpr std::size_t kMaximumTableSize = std::size_t{16} << 20;

// Rounds up to a multiple of 8: 13 gives 16, 16 stays 16.
std::size_t AlignTo8(std::size_t n) {
    return (n + 7) & ~std::size_t{7};
}

constexpr const char* kNotPe = "The file is not a Windows program or library";
constexpr const char* kUnreadable = "The file cannot be read: it changed while it was read";
constexpr const char* kExtraInTable = "The certificate table holds data beyond its one signature";

// The length of the DER element at the start of the bytes, header included; 0 when it is not a complete
// definite-length SEQUENCE.
std::size_t DerLength(Bytes der) {
    // Only a SEQUENCE tag with a definite length is taken: 30 05 gives 7, and 30 82 01 F4 gives 4
    // + 500 = 504.
    if (der.size() < 2 || der[0] != 0x30)
        return 0;
    std::size_t length = der[1];
    std::size_t header = 2;
    if (length & 0x80) {
        const std::size_t count = length & 0x7F;
        // A count of 0 is the indefinite form and is refused; at most 4 length bytes are taken.
        if (count == 0 || count > 4 || der.size() < 2 + count)
            return 0;
        length = 0;
        for (std::size_t i = 0; i < count; ++i)
            length = length << 8 | der[2 + i];
        header += count;
    }
    // header is at most 6 and der holds at least 2 + count bytes here, so the subtraction cannot
    // wrap.
    if (length > der.size() - header)
        return 0;
    return header + length;
}

PeError Damaged(const std::string& what) {
    return PeError{"The file's program header is damaged: " + what};
}

// The headers as the loader reads them: the optional header and the section table after it.
struct Headers {
    std::vector<std::uint8_t> optional;
    std::vector<std::uint8_t> sections;
};

// Reads the optional header and the section table into headers, where ReachesIntoTable later finds
// them.
std::variant<PeLayout, PeError> ReadOptionalHeader(const ImageSource& file, std::size_t optionalOffset,
                                                   std::size_t optionalSize, std::size_t sectionCount,
                                                   Headers& headers) {
    const std::size_t fileSize = file.size();
    if (optionalSize < 2 || !Fits(fileSize, optionalOffset, optionalSize))
        return Damaged("the optional header lies outside the file");
    if (!file.Read(optionalOffset, optionalSize, headers.optional))
        return PeError{kUnreadable};
    const Bytes optional(headers.optional);
    const std::uint16_t magic = ReadU16(optional, 0);
    OptionalHeaderShape shape{};
    if (magic == kMagicPe32)
        shape = {92, 96};
    else if (magic == kMagicPe32Plus)
        shape = {108, 112};
    else
        return Damaged("the optional header has an unknown format");
    // For PE32 the certificate entry lies at 96 + 4 * 8 = 128 and needs 136 bytes of optional
    // header; for PE32+ it lies at 144 and needs 152. That length also covers the reads of the RVA
    // count and SizeOfHeaders.
    const std::size_t entryOffset = shape.directoriesOffset + kCertificateDirectory * 8;
    if (optionalSize < entryOffset + 8)
        return Damaged("the optional header has no certificate table entry");
    // The directory count must exceed 4 for entry 4 to exist, so a count of 5 is the least
    // accepted.
    if (ReadU32(optional, shape.rvaCountOffset) <= kCertificateDirectory)
        return Damaged("the optional header has no certificate table entry");

    PeLayout layout;
    layout.fileSize = fileSize;
    // The checksum field lies 64 bytes into the optional header in both formats.
    layout.checksumOffset = optionalOffset + 64;
    layout.certEntryOffset = optionalOffset + entryOffset;
    const std::size_t sectionsOffset = optionalOffset + optionalSize;
    // A count that could not fit in the file is refused first; Fits then checks the table's exact
    // place.
    if (sectionCount > (fileSize / kSectionHeaderSize) ||
        !Fits(fileSize, sectionsOffset, sectionCount * kSectionHeaderSize))
        return Damaged("the section table lies outside the file");
    if (!file.Read(sectionsOffset, sectionCount * kSectionHeaderSize, headers.sections))
        return PeError{kUnreadable};
    layout.headersEnd = sectionsOffset + sectionCount * kSectionHeaderSize;
    if (ReadU32(optional, kSizeOfHeadersOffset) > fileSize)
        return Damaged("the size of the headers reaches beyond the file");
    // The entry's first word is used as a file offset, as the checks against fileSize that follow
    // take it.
    layout.certTableOffset = ReadU32(optional, entryOffset);
    layout.certTableSize = ReadU32(optional, entryOffset + 4);
    return layout;
}

// The image hash leaves the certificate table out: whatever the loader maps from it would run unchecked.
std::optional<PeError> ReachesIntoTable(const PeLayout& layout, const Headers& headers) {
    // Each bound is compared with the table's offset; a size of 0 returned earlier, so a table is
    // present here.
    if (ReadU32(headers.optional, kSizeOfHeadersOffset) > layout.certTableOffset)
        return PeError{"The program headers reach into the certificate table"};
    const Bytes sections(headers.sections);
    for (std::size_t at = 0; at < sections.size(); at += kSectionHeaderSize) {
        const std::uint64_t size = ReadU32(sections, at + kSectionRawSizeOffset);
        const std::uint64_t start = ReadU32(sections, at + kSectionRawPointerOffset);
        // The sum is taken in 64 bits, so two 32-bit values cannot wrap. A section with no raw
        // data maps nothing from the file and is passed over.
        if (size != 0 && start + size > layout.certTableOffset)
            return PeError{"A section of the program reaches into the certificate table"};
    }
    return std::nullopt;
}

std::variant<PeLayout, PeError> CheckCertificateTable(const PeLayout& layout, const Headers& headers) {
    // An entry of size 0 means no signature, whatever its offset says; those bytes are then hashed as data.
    if (layout.certTableSize == 0)
        return layout;
    if (layout.certTableOffset < layout.headersEnd)
        return PeError{"The certificate table overlaps the program headers"};
    // Fits has held at this point, so the sum on the next check cannot wrap.
    if (!Fits(layout.fileSize, layout.certTableOffset, layout.certTableSize))
        return PeError{"The certificate table lies outside the file"};
    if (layout.certTableOffset + layout.certTableSize != layout.fileSize)
        return PeError{"Data follows the signature"};
    if (auto reaching = ReachesIntoTable(layout, headers))
        return *reaching;
    return layout;
}

} // namespace

// Little-endian: bytes 01 02 03 04 give 0x04030201.
std::uint32_t ReadU32(Bytes bytes, std::size_t offset) {
    return std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
           std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24;
}

std::uint16_t ReadU16(Bytes bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::variant<PeLayout, PeError> ParsePe(const ImageSource& file) {
    std::vector<std::uint8_t> dos;
    if (file.size() < kDosHeaderSize)
        return PeError{kNotPe};
    if (!file.Read(0, kDosHeaderSize, dos))
        return PeError{kUnreadable};
    if (dos[0] != 'M' || dos[1] != 'Z')
        return PeError{kNotPe};
    // e_lfanew, the file offset of the "PE\0\0" signature.
    const std::size_t peOffset = ReadU32(dos, kLfanewOffset);
    std::vector<std::uint8_t> pe;
    if (!Fits(file.size(), peOffset, 4 + kCoffHeaderSize))
        return Damaged("the PE header lies outside the file");
    if (!file.Read(peOffset, 4 + kCoffHeaderSize, pe))
        return PeError{kUnreadable};
    if (pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0)
        return PeError{kNotPe};
    // NumberOfSections at COFF offset 2 and SizeOfOptionalHeader at COFF offset 16; the 4 skips
    // the PE signature.
    const std::size_t sectionCount = ReadU16(pe, 4 + 2);
    const std::size_t optionalSize = ReadU16(pe, 4 + 16);
    Headers headers;
    auto layout = ReadOptionalHeader(file, peOffset + 4 + kCoffHeaderSize, optionalSize, sectionCount, headers);
    if (auto* error = std::get_if<PeError>(&layout))
        return *error;
    return CheckCertificateTable(std::get<PeLayout>(layout), headers);
}

std::variant<PeLayout, PeError> ParsePe(Bytes file) {
    return ParsePe(MemoryImage(file));
}

std::variant<std::vector<std::uint8_t>, PeError> SignatureBlob(const ImageSource& file, const PeLayout& layout) {
    if (!layout.signedImage())
        return PeError{"The file is not signed"};
    // The limit applies before the table is read into memory.
    if (layout.certTableSize > kMaximumTableSize)
        return PeError{"The certificate table is too large"};
    std::vector<std::uint8_t> tableBytes;
    if (!file.Read(layout.certTableOffset, layout.certTableSize, tableBytes))
        return PeError{kUnreadable};
    const Bytes table(tableBytes);
    if (table.size() < kWinCertHeaderSize)
        return PeError{"The certificate table is too short"};
    const std::size_t entryLength = ReadU32(table, 0);
    // The entry's length includes its own 8-byte header and may not exceed the table.
    if (entryLength < kWinCertHeaderSize || entryLength > table.size())
        return PeError{"The certificate table entry has a wrong length"};
    if (ReadU16(table, 4) != kWinCertRevision2 || ReadU16(table, 6) != kWinCertTypePkcsSignedData)
        return PeError{"The certificate table does not hold an Authenticode signature"};
    const Bytes content = table.subspan(kWinCertHeaderSize, entryLength - kWinCertHeaderSize);
    const std::size_t derLength = DerLength(content);
    if (derLength == 0)
        return PeError{"The signature is not valid PKCS#7 data"};
    // Only the alignment padding may follow the signed data, and it must be zeros: anything else would be
    // bytes that the signature does not cover, or a second entry.
    const Bytes rest = table.subspan(kWinCertHeaderSize + derLength);
    // For a 1229-byte DER the entry is 1237 bytes. The table must then be exactly 1240 bytes, and
    // the 3 bytes left must be zero. Fewer than 8 bytes may remain, so no second entry fits.
    if (rest.size() >= 8 || AlignTo8(entryLength) != table.size() ||
        std::any_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b != 0; }))
        return PeError{kExtraInTable};
    const Bytes der = content.first(derLength);
    return std::vector<std::uint8_t>(der.begin(), der.end());
}

} // namespace platform::signature
