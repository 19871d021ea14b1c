#include "platform/signature/pe_image.h"

#include <algorithm>

namespace platform::signature {

namespace {

constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kLfanewOffset = 0x3C;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::size_t kCertificateDirectory = 4;
constexpr std::size_t kWinCertHeaderSize = 8;
constexpr std::uint16_t kWinCertRevision2 = 0x0200;
constexpr std::uint16_t kWinCertTypePkcsSignedData = 0x0002;

// Offsets inside the optional header that differ between PE32 and PE32+.
struct OptionalHeaderShape {
    std::size_t rvaCountOffset;
    std::size_t directoriesOffset;
};

bool Fits(Bytes file, std::size_t offset, std::size_t size) {
    return offset <= file.size() && size <= file.size() - offset;
}

std::size_t AlignTo8(std::size_t n) {
    return (n + 7) & ~std::size_t{7};
}

constexpr const char* kExtraInTable = "The certificate table holds data beyond its one signature";

// The length of the DER element at the start of the bytes, header included; 0 when it is not a complete
// definite-length SEQUENCE.
std::size_t DerLength(Bytes der) {
    if (der.size() < 2 || der[0] != 0x30)
        return 0;
    std::size_t length = der[1];
    std::size_t header = 2;
    if (length & 0x80) {
        const std::size_t count = length & 0x7F;
        if (count == 0 || count > 4 || der.size() < 2 + count)
            return 0;
        length = 0;
        for (std::size_t i = 0; i < count; ++i)
            length = length << 8 | der[2 + i];
        header += count;
    }
    if (length > der.size() - header)
        return 0;
    return header + length;
}

PeError Damaged(const std::string& what) {
    return PeError{"The file's program header is damaged: " + what};
}

std::variant<PeLayout, PeError> ReadOptionalHeader(Bytes file, std::size_t optionalOffset, std::size_t optionalSize,
                                                   std::size_t sectionCount) {
    if (optionalSize < 2 || !Fits(file, optionalOffset, optionalSize))
        return Damaged("the optional header lies outside the file");
    const std::uint16_t magic = ReadU16(file, optionalOffset);
    OptionalHeaderShape shape{};
    if (magic == kMagicPe32)
        shape = {92, 96};
    else if (magic == kMagicPe32Plus)
        shape = {108, 112};
    else
        return Damaged("the optional header has an unknown format");
    const std::size_t entryOffset = shape.directoriesOffset + kCertificateDirectory * 8;
    if (optionalSize < entryOffset + 8)
        return Damaged("the optional header has no certificate table entry");
    if (ReadU32(file, optionalOffset + shape.rvaCountOffset) <= kCertificateDirectory)
        return Damaged("the optional header has no certificate table entry");

    PeLayout layout;
    layout.checksumOffset = optionalOffset + 64;
    layout.certEntryOffset = optionalOffset + entryOffset;
    const std::size_t sectionsOffset = optionalOffset + optionalSize;
    if (sectionCount > (file.size() / kSectionHeaderSize) ||
        !Fits(file, sectionsOffset, sectionCount * kSectionHeaderSize))
        return Damaged("the section table lies outside the file");
    layout.headersEnd = sectionsOffset + sectionCount * kSectionHeaderSize;
    layout.certTableOffset = ReadU32(file, layout.certEntryOffset);
    layout.certTableSize = ReadU32(file, layout.certEntryOffset + 4);
    return layout;
}

std::variant<PeLayout, PeError> CheckCertificateTable(Bytes file, PeLayout layout) {
    // An entry of size 0 means no signature, whatever its offset says; those bytes are then hashed as data.
    if (layout.certTableSize == 0)
        return layout;
    if (layout.certTableOffset < layout.headersEnd)
        return PeError{"The certificate table overlaps the program headers"};
    if (!Fits(file, layout.certTableOffset, layout.certTableSize))
        return PeError{"The certificate table lies outside the file"};
    if (layout.certTableOffset + layout.certTableSize != file.size())
        return PeError{"Data follows the signature"};
    return layout;
}

} // namespace

std::uint32_t ReadU32(Bytes file, std::size_t offset) {
    return std::uint32_t{file[offset]} | std::uint32_t{file[offset + 1]} << 8 | std::uint32_t{file[offset + 2]} << 16 |
           std::uint32_t{file[offset + 3]} << 24;
}

std::uint16_t ReadU16(Bytes file, std::size_t offset) {
    return static_cast<std::uint16_t>(file[offset] | file[offset + 1] << 8);
}

std::variant<PeLayout, PeError> ParsePe(Bytes file) {
    if (file.size() < kDosHeaderSize || file[0] != 'M' || file[1] != 'Z')
        return PeError{"The file is not a Windows program or library"};
    const std::size_t peOffset = ReadU32(file, kLfanewOffset);
    if (!Fits(file, peOffset, 4 + kCoffHeaderSize))
        return Damaged("the PE header lies outside the file");
    if (file[peOffset] != 'P' || file[peOffset + 1] != 'E' || file[peOffset + 2] != 0 || file[peOffset + 3] != 0)
        return PeError{"The file is not a Windows program or library"};
    const std::size_t coff = peOffset + 4;
    const std::size_t sectionCount = ReadU16(file, coff + 2);
    const std::size_t optionalSize = ReadU16(file, coff + 16);
    auto layout = ReadOptionalHeader(file, coff + kCoffHeaderSize, optionalSize, sectionCount);
    if (auto* error = std::get_if<PeError>(&layout))
        return *error;
    return CheckCertificateTable(file, std::get<PeLayout>(layout));
}

std::variant<Bytes, PeError> SignatureBlob(Bytes file, const PeLayout& layout) {
    if (!layout.signedImage())
        return PeError{"The file is not signed"};
    const Bytes table = file.subspan(layout.certTableOffset, layout.certTableSize);
    if (table.size() < kWinCertHeaderSize)
        return PeError{"The certificate table is too short"};
    const std::size_t entryLength = ReadU32(table, 0);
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
    if (rest.size() >= 8 || AlignTo8(entryLength) != table.size() ||
        std::any_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b != 0; }))
        return PeError{kExtraInTable};
    return content.first(derLength);
}

} // namespace platform::signature
