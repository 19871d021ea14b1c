#include "platform/signature/signature.h"

#include "platform/signature/answer_buffer.h"
#include "platform/signature/file_bytes.h"
#include "platform/signature/verify_image.h"

#include <mutex>

namespace platform::signature {

namespace {

constexpr int kDone = 0;
constexpr int kNotDone = 1;

std::mutex& RootsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& RootsPath() {
    static std::string path;
    return path;
}

std::string TrustedRoots() {
    std::lock_guard lock(RootsMutex());
    return RootsPath();
}

// Every text the library hands out is one line ending in CR LF, as the launch compares it.
int Answer(const Verdict& verdict, char* buffer, int length) {
    WriteAnswer(verdict.text + "\r\n", buffer, length);
    return verdict.ok ? kDone : kNotDone;
}

template <typename Check> int OnFile(const char* path, char* buffer, int length, Check check) {
    auto bytes = ReadFileBytes(path);
    if (auto* error = std::get_if<std::string>(&bytes))
        return Answer(Verdict{false, *error}, buffer, length);
    return Answer(check(Bytes(std::get<std::vector<std::uint8_t>>(bytes))), buffer, length);
}

} // namespace

int VerifySignature(const char* path, char* buffer, int length) {
    const std::string roots = TrustedRoots();
    return OnFile(path, buffer, length, [&roots](Bytes file) { return VerifyImage(file, roots); });
}

int ReturnSigningInfo(const char* path, char* buffer, int length) {
    return OnFile(path, buffer, length, [](Bytes file) { return ReadSigningInfo(file); });
}

void SetTrustedRoots(const std::string& pemPath) {
    std::lock_guard lock(RootsMutex());
    RootsPath() = pemPath;
}

} // namespace platform::signature
