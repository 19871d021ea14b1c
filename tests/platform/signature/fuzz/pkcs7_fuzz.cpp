// libFuzzer target: arbitrary bytes as the PKCS#7 data of the certificate table of the minimal PE. The image
// around it stays whole, so that the image digest of a mutated seed still matches and the fuzzer reaches the
// signer, timestamp and chain checks instead of stopping at the hash.
#include "fuzz_roots.h"
#include "platform/signature/verify_image.h"
#include "support/signature_pe_writer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    const std::vector<std::uint8_t> pe = tavlo::test::MinimalPeWithSignature(data, size);
    const auto verdict = platform::signature::VerifyImage(pe, FuzzRoots());
    if (verdict.text.empty())
        std::abort();
    if (platform::signature::ReadSigningInfo(pe).text.empty())
        std::abort();
    return 0;
}
