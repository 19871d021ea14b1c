/*
 * Writes a minimal Windows executable image byte by byte into a vector. The image has a DOS header
 * pointing to the PE signature at 0x40, the COFF header, an optional header in PE32 or PE32+ form
 * and one .text section holding a single ret. MinimalPeWithSignature appends a certificate table
 * to the PE32 form and points its data directory at it. The remaining functions read and write
 * files and little-endian integers.
 */
#include "support/signature_pe_writer.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tavlo::test {

namespace {

constexpr std::size_t kPeOffset = 0x40;
// 0x40 plus the 4-byte PE signature plus the 20-byte COFF header gives 0x58.
constexpr std::size_t kOptionalOffset = kPeOffset + 4 + 20;

// Little-endian, low byte first.
void PutU16(std::vector<std::uint8_t>& b, std::size_t offset, std::uint16_t value) {
    b[offset] = static_cast<std::uint8_t>(value);
    b[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The low 32 bits go at offset and the high 32 bits at offset + 4.
void PutU64(std::vector<std::uint8_t>& b, std::size_t offset, std::uint64_t value) {
    PutU32(b, offset, static_cast<std::uint32_t>(value));
    PutU32(b, offset + 4, static_cast<std::uint32_t>(value >> 32));
}

void WriteCoffHeader(std::vector<std::uint8_t>& b, bool pe32Plus, std::uint16_t optionalSize) {
    b[kPeOffset] = 'P';
    b[kPeOffset + 1] = 'E';
    // The two bytes after "PE" stay zero from the vector's fill, completing the 4-byte signature.
    const std::size_t coff = kPeOffset + 4;
    PutU16(b, coff, pe32Plus ? 0x8664 : 0x014C); // machine: x64 or i386
    PutU16(b, coff + 2, 1);                      // one section
    // The optional header's size, 224 or 240, which MinimalPe also uses to place the section table
    // right after it.
    PutU16(b, coff + 16, optionalSize);
    PutU16(b, coff + 18, pe32Plus ? 0x0022 : 0x0102); // executable image (large-address / 32-bit)
}

// Fields at their PE32 offsets; PE32+ widens ImageBase and the four stack/heap sizes to 8 bytes.
void WriteOptionalHeader(std::vector<std::uint8_t>& b, bool pe32Plus) {
    const std::size_t o = kOptionalOffset;
    PutU16(b, o, pe32Plus ? 0x20B : 0x10B);
    b[o + 2] = 14;             // linker version
    PutU32(b, o + 4, 0x200);   // size of code
    PutU32(b, o + 16, 0x1000); // entry point
    PutU32(b, o + 20, 0x1000); // base of code
    // PE32 keeps a base-of-data field at o + 24, so its 4-byte ImageBase sits at o + 28. PE32+
    // drops that field and writes an 8-byte ImageBase at o + 24.
    if (pe32Plus)
        PutU64(b, o + 24, 0x140000000);
    else
        PutU32(b, o + 28, 0x400000);
    PutU32(b, o + 32, 0x1000); // section alignment
    PutU32(b, o + 36, 0x200);  // file alignment
    PutU16(b, o + 40, 6);      // operating system version
    PutU16(b, o + 48, 6);      // subsystem version
    PutU32(b, o + 56, 0x2000); // size of image
    PutU32(b, o + 60, 0x200);  // size of headers
    PutU16(b, o + 68, 3);      // console subsystem
    const std::size_t sizes = o + 72;
    const std::size_t width = pe32Plus ? 8 : 4;
    // Stack reserve, stack commit, heap reserve and heap commit, in that order.
    const std::uint64_t values[] = {0x100000, 0x1000, 0x100000, 0x1000};
    for (std::size_t i = 0; i < 4; ++i)
        pe32Plus ? PutU64(b, sizes + i * width, values[i])
                 : PutU32(b, sizes + i * width, static_cast<std::uint32_t>(values[i]));
    // After the four sizes comes the 4-byte loader flags, then this count. It lands at o + 92 for
    // PE32 (72 + 16 + 4) and at o + 108 for PE32+ (72 + 32 + 4).
    PutU32(b, sizes + 4 * width + 4, 16); // number of data directories
}

void WriteTextSection(std::vector<std::uint8_t>& b, std::size_t sectionTable) {
    // The array's unlisted bytes are zero, padding the name to its 8 bytes.
    const char name[8] = {'.', 't', 'e', 'x', 't'};
    std::copy(std::begin(name), std::end(name), b.begin() + static_cast<std::ptrdiff_t>(sectionTable));
    PutU32(b, sectionTable + 8, 0x10);                  // virtual size
    PutU32(b, sectionTable + 12, 0x1000);               // virtual address
    PutU32(b, sectionTable + 16, 0x200);                // size of raw data
    PutU32(b, sectionTable + 20, kMinimalPeCodeOffset); // pointer to raw data
    PutU32(b, sectionTable + 36, 0x60000020);           // code, execute, read
    // The code is one ret followed by int3 bytes, 16 bytes in all, which the virtual size of 0x10
    // covers.
    b[kMinimalPeCodeOffset] = 0xC3;                     // ret
    for (std::size_t i = 1; i < 16; ++i)
        b[kMinimalPeCodeOffset + i] = 0xCC; // int3 padding
}

} // namespace

std::vector<std::uint8_t> MinimalPe(bool pe32Plus) {
    // Every field not written below stays zero.
    std::vector<std::uint8_t> b(0x400, 0);
    b[0] = 'M';
    b[1] = 'Z';
    PutU32(b, 0x3C, kPeOffset);
    const std::uint16_t optionalSize = pe32Plus ? 240 : 224;
    WriteCoffHeader(b, pe32Plus, optionalSize);
    WriteOptionalHeader(b, pe32Plus);
    // The section table lands at 0x58 + 224 = 0x138 for PE32 and at 0x58 + 240 = 0x148 for PE32+.
    WriteTextSection(b, kOptionalOffset + optionalSize);
    return b;
}

std::vector<std::uint8_t> MinimalPeWithSignature(const std::uint8_t* der, std::size_t size) {
    std::vector<std::uint8_t> pe = MinimalPe(false);
    // The table starts where the image ends, at 0x400.
    const std::size_t table = pe.size();
    // The 8-byte WIN_CERTIFICATE header plus the DER, rounded up to a multiple of 8: a size of
    // 1000 gives 1008, and a size of 1001 gives 1016.
    const std::size_t padded = (8 + size + 7) & ~std::size_t{7};
    pe.resize(table + padded, 0);
    PutU32(pe, table, static_cast<std::uint32_t>(padded));
    PutU16(pe, table + 4, 0x0200); // WIN_CERT_REVISION_2_0
    PutU16(pe, table + 6, 0x0002); // WIN_CERT_TYPE_PKCS_SIGNED_DATA
    std::copy(der, der + size, pe.begin() + static_cast<std::ptrdiff_t>(table + 8));
    // PE32 data directories start at o + 96, eight bytes each. The certificate table is entry 4,
    // at o + 128, and holds a file offset and size rather than an RVA.
    const std::size_t certEntry = kOptionalOffset + 128;
    PutU32(pe, certEntry, static_cast<std::uint32_t>(table));
    PutU32(pe, certEntry + 4, static_cast<std::uint32_t>(padded));
    return pe;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failure to open and a failure to write both throw.
    if (!out)
        throw std::runtime_error("cannot write fixture " + path.string());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read fixture " + path.string());
    // Reads the whole file; a file that opens but is empty gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian; at() throws std::out_of_range when any of the four bytes lies past the end.
std::uint32_t GetU32(const std::vector<std::uint8_t>& b, std::size_t offset) {
    return std::uint32_t{b.at(offset)} | std::uint32_t{b.at(offset + 1)} << 8 | std::uint32_t{b.at(offset + 2)} << 16 |
           std::uint32_t{b.at(offset + 3)} << 24;
}

// Low byte first, bounds-checked through at().
void PutU32(std::vector<std::uint8_t>& b, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        b.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace tavlo::test
