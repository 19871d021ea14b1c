#include "platform/signature/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform::signature {

namespace {

constexpr long long kMaximumSize = 1LL << 30;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string Failure(const char* path, const char* what) {
    return std::string("The file ") + path + " cannot be " + what + ": " + std::strerror(errno);
}

} // namespace

std::variant<std::vector<std::uint8_t>, std::string> ReadFileBytes(const char* path) {
    if (!path || !*path)
        return std::string("No file name was given");
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return Failure(path, "opened");
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return Failure(path, "read");
    const long long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return Failure(path, "read");
    if (size > kMaximumSize)
        return std::string("The file ") + path + " is too large to check";
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return Failure(path, "read");
    return bytes;
}

} // namespace platform::signature
