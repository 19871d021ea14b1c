/*
 * Reads a whole file into memory after making sure the name is a regular file of at most 1 GiB. It
 * answers the bytes or a reason that names the file.
 */
#include "platform/signature/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace platform::signature {

namespace {

// 1 GiB, below the 4 GiB that a PE file can reach.
constexpr std::uintmax_t kMaximumSize = std::uintmax_t{1} << 30;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string Failure(const char* path, const char* what, const std::string& reason) {
    return std::string("The file ") + path + " cannot be " + what + ": " + reason;
}

} // namespace

std::variant<std::vector<std::uint8_t>, std::string> ReadFileBytes(const char* path) {
    if (!path || !*path)
        return std::string("No file name was given");
    // Before opening: a folder opens on some systems, and a pipe would block the caller.
    std::error_code error;
    // The status follows links, so a link to a regular file is accepted.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error)
        return Failure(path, "opened", error.message());
    if (!std::filesystem::is_regular_file(status))
        return std::string("The name ") + path + " does not name a file";
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return Failure(path, "opened", std::strerror(errno));
    // The size is taken after the open, and fread must then fill exactly that many bytes.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return Failure(path, "read", error.message());
    if (size > kMaximumSize)
        return std::string("The file ") + path + " is too large to check";
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips fread; the fgetc check below still runs on it.
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return Failure(path, "read", std::strerror(errno));
    // A file that grew since its size was taken would be checked only in part.
    if (std::fgetc(file.get()) != EOF)
        return Failure(path, "read", "it changed while it was read");
    return bytes;
}

} // namespace platform::signature
