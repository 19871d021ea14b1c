// libFuzzer target: the verifier and the details reader on arbitrary bytes, as if they were a file.
#include "platform/signature/verify_image.h"

#include <cstdlib>
#include <string>

namespace {

// The trusted roots come from the environment so that seeds signed under the test root reach the chain
// check; without it the system's store is used.
const std::string& Roots() {
    static const std::string roots = [] {
        const char* path = std::getenv("TAVLO_FUZZ_ROOTS");
        return std::string(path ? path : "");
    }();
    return roots;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::signature::Bytes file(data, size);
    const auto verdict = platform::signature::VerifyImage(file, Roots());
    if (verdict.text.empty())
        std::abort(); // every answer must name its outcome
    const auto info = platform::signature::ReadSigningInfo(file);
    if (info.text.empty())
        std::abort();
    return 0;
}
