// libFuzzer target: the verifier and the details reader on arbitrary bytes, as if they were a file.
#include "fuzz_roots.h"
#include "platform/signature/verify_image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::signature::Bytes file(data, size);
    const auto verdict = platform::signature::VerifyImage(file, FuzzRoots());
    if (verdict.text.empty())
        std::abort(); // every answer must name its outcome
    const auto info = platform::signature::ReadSigningInfo(file);
    if (info.text.empty())
        std::abort();
    return 0;
}
