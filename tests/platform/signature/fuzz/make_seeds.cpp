// Writes the fuzzers' seed corpora from the test fixtures: every fixture file and a countersigned one for
// fuzz_signature, the PKCS#7 data of each signed PE32 among them for fuzz_signature_pkcs7, and the test root
// (for TAVLO_FUZZ_ROOTS).
#include "../pkcs7_edits.h"
#include "support/signature_fixtures.h"
#include "support/signature_pe_writer.h"

#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;
using namespace tavlo::test;

constexpr std::size_t kCertEntry = 0x58 + 128;

// The DER of the signature of a signed PE32 fixture (30 82 hi lo ...), without the table's padding.
void WritePkcs7Seed(const std::vector<std::uint8_t>& pe, const fs::path& out) {
    if (pe.size() < 0x400 || pe[0x58] != 0x0B || pe[0x59] != 0x01 || GetU32(pe, kCertEntry + 4) == 0)
        return;
    const std::size_t der = GetU32(pe, kCertEntry) + 8;
    const std::size_t length = 4 + (std::size_t{pe.at(der + 2)} << 8 | pe.at(der + 3));
    WriteBytes(out, std::vector<std::uint8_t>(pe.begin() + static_cast<std::ptrdiff_t>(der),
                                              pe.begin() + static_cast<std::ptrdiff_t>(der + length)));
}

void WriteSeeds(const fs::path& files, const fs::path& pkcs7, const fs::path& roots) {
    const SignatureFixtures& fixtures = SignedFiles();
    fs::create_directories(files);
    fs::create_directories(pkcs7);
    const Countersigner tsa{fixtures.File("tsa.pem"), fixtures.File("tsa.key"), 1593561600};
    WriteBytes(files / "countersigned.exe", AddCountersignature(ReadBytes(fixtures.File("expired.exe")), tsa));
    for (const auto& entry : fs::directory_iterator(fixtures.folder)) {
        if (entry.path().extension() == ".exe")
            fs::copy_file(entry.path(), files / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    for (const auto& entry : fs::directory_iterator(files))
        WritePkcs7Seed(ReadBytes(entry.path()), pkcs7 / entry.path().filename().replace_extension(".p7"));
    fs::copy_file(fixtures.trustedRoots, roots, fs::copy_options::overwrite_existing);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: signature_fuzz_seeds <file seeds folder> <pkcs7 seeds folder> <roots file>\n";
        return 2;
    }
    try {
        WriteSeeds(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
