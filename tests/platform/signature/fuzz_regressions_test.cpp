#include "platform/signature/verify_image.h"
#include "support/signature_pe_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavlo::test {
namespace {

// Inputs on which a fuzzer once found a fault: each must now be refused with a text, without a fault (this
// suite runs under AddressSanitizer, UBSan and LeakSanitizer). Files ending in .p7 come from the PKCS#7
// fuzzer and are replayed inside the minimal PE as it does.
TEST(FuzzRegressionTest, EveryKeptInputIsRefusedWithAText) {
    const std::filesystem::path folder = TAVLO_FUZZ_REGRESSIONS;
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        if (entry.path().extension() == ".p7")
            bytes = MinimalPeWithSignature(bytes.data(), bytes.size());
        const platform::signature::Bytes file(bytes);
        const auto verdict = platform::signature::VerifyImage(file, "");
        EXPECT_FALSE(verdict.ok);
        EXPECT_FALSE(verdict.text.empty());
        const auto info = platform::signature::ReadSigningInfo(file);
        EXPECT_FALSE(info.text.empty());
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
} // namespace tavlo::test
