// Verifies one file as the launch does and exits: the whole process is what the signature benchmark times and
// measures beside osslsigncode's own verify.
#include "platform/signature/signature.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_signature_tool <trusted roots PEM> <file>\n");
        return 2;
    }
    platform::signature::SetTrustedRoots(argv[1]);
    char buffer[1024] = "";
    const int result = platform::signature::VerifySignature(argv[2], buffer, sizeof buffer);
    std::fputs(buffer, stdout);
    return result == 0 ? 0 : 1;
}
