/*
 * Provides the library's entry points, which take a file by name or by open descriptor. OnPath
 * opens the name without blocking and turns a descriptor that OpenImage refuses into a message
 * naming the path. It then passes the descriptor to OnDescriptor, which opens the image again and
 * runs the check. A passing verdict is then refused if the file changed during the check. Answer
 * writes each verdict as one CR LF line into the caller's buffer and maps it to 0 or 1. The
 * trusted-roots path is shared between threads under a mutex.
 */
#include "platform/signature/signature.h"

#include "platform/signature/answer_buffer.h"
#include "platform/signature/image_source.h"
#include "platform/signature/verify_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

namespace platform::signature {

namespace {

constexpr int kDone = 0;
constexpr int kNotDone = 1;

// Function-local statics are built on first use, and C++ makes that first construction
// thread-safe.
std::mutex& RootsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& RootsPath() {
    static std::string path;
    return path;
}

// Returns a copy, so a SetTrustedRoots during a check leaves the path that check uses as it was.
std::string TrustedRoots() {
    std::lock_guard lock(RootsMutex());
    return RootsPath();
}

// Every text the library hands out is one line ending in CR LF, as the launch compares it.
int Answer(const Verdict& verdict, char* buffer, int length) {
    WriteAnswer(verdict.text + "\r\n", buffer, length);
    return verdict.ok ? kDone : kNotDone;
}

template <typename Check> int OnDescriptor(int descriptor, char* buffer, int length, Check check) {
    auto image = OpenImage(descriptor);
    if (auto* error = std::get_if<std::string>(&image))
        return Answer(Verdict{false, *error}, buffer, length);
    const DescriptorImage& file = std::get<DescriptorImage>(image);
    Verdict verdict = check(file);
    // Only a success is replaced; a failing verdict keeps its own reason.
    if (verdict.ok && !file.Unchanged())
        verdict = Verdict{false, "The file cannot be read: it changed while it was read"};
    return Answer(verdict, buffer, length);
}

// Owns a descriptor opened by name for one call.
class OpenedFile {
public:
    // O_CLOEXEC keeps the descriptor out of programs started by exec.
    explicit OpenedFile(const char* path) : descriptor_(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~OpenedFile() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

template <typename Check> int OnPath(const char* path, char* buffer, int length, Check check) {
    if (!path || !*path)
        return Answer(Verdict{false, "No file name was given"}, buffer, length);
    // Without blocking: a pipe of that name would otherwise wait for a writer.
    const OpenedFile file(path);
    if (file.descriptor() < 0)
        return Answer(Verdict{false, std::string("The file ") + path + " cannot be opened: " + std::strerror(errno)},
                      buffer, length);
    // This first OpenImage only chooses a message that names the path; OnDescriptor opens the
    // image again for the check.
    auto image = OpenImage(file.descriptor());
    if (std::holds_alternative<std::string>(image))
        return Answer(Verdict{false, std::string("The name ") + path + " does not name a file"}, buffer, length);
    return OnDescriptor(file.descriptor(), buffer, length, check);
}

Verdict Verified(const ImageSource& file) {
    // Verification is done at the current time.
    return VerifyImage(file, TrustedRoots(), std::time(nullptr));
}

// Reading the signer's details needs neither the trusted roots nor a time.
Verdict SigningInfo(const ImageSource& file) {
    return ReadSigningInfo(file);
}

} // namespace

int VerifySignature(const char* path, char* buffer, int length) {
    return OnPath(path, buffer, length, Verified);
}

int ReturnSigningInfo(const char* path, char* buffer, int length) {
    return OnPath(path, buffer, length, SigningInfo);
}

int VerifyOpenFile(int descriptor, char* buffer, int length) {
    return OnDescriptor(descriptor, buffer, length, Verified);
}

int ReturnOpenFileSigningInfo(int descriptor, char* buffer, int length) {
    return OnDescriptor(descriptor, buffer, length, SigningInfo);
}

void SetTrustedRoots(const std::string& pemPath) {
    std::lock_guard lock(RootsMutex());
    RootsPath() = pemPath;
}

} // namespace platform::signature
