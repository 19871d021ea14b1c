#pragma once

#include <cstdlib>
#include <string>

// The trusted roots of a fuzz run come from the environment (TAVLO_FUZZ_ROOTS, written by
// signature_fuzz_seeds), so that seeds signed under the test root reach the chain check; without it the
// system's store is used.
inline const std::string& FuzzRoots() {
    static const std::string roots = [] {
        const char* path = std::getenv("TAVLO_FUZZ_ROOTS");
        return std::string(path ? path : "");
    }();
    return roots;
}
