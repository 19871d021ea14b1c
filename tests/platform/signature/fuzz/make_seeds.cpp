// Writes the fuzzer's seed corpus: every signed and unsigned fixture file and a countersigned one, and the
// test root (for TAVLO_FUZZ_ROOTS) beside the corpus folder.
#include "../pkcs7_edits.h"
#include "support/signature_fixtures.h"
#include "support/signature_pe_writer.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_seeds <corpus folder> <roots file>\n";
        return 2;
    }
    try {
        const auto& fixtures = tavlo::test::SignedFiles();
        std::filesystem::create_directories(argv[1]);
        for (const auto& entry : std::filesystem::directory_iterator(fixtures.folder)) {
            if (entry.path().extension() == ".exe")
                std::filesystem::copy_file(entry.path(), std::filesystem::path(argv[1]) / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        const tavlo::test::Countersigner tsa{fixtures.File("tsa.pem"), fixtures.File("tsa.key"), 1593561600};
        tavlo::test::WriteBytes(
            std::filesystem::path(argv[1]) / "countersigned.exe",
            tavlo::test::AddCountersignature(tavlo::test::ReadBytes(fixtures.File("expired.exe")), tsa));
        std::filesystem::copy_file(fixtures.trustedRoots, argv[2], std::filesystem::copy_options::overwrite_existing);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
