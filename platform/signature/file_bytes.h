#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::signature {

// The whole file, or the reason it cannot be read. Programs beyond the limit are refused rather than read
// into memory: a PE file's certificate table offset is 32 bits, so none is larger than 4 GiB anyway.
std::variant<std::vector<std::uint8_t>, std::string> ReadFileBytes(const char* path);

} // namespace platform::signature
