/*
 * Reads the deployment file only when it is private to its owner. The path is opened once, and
 * every check uses fstat on that descriptor, so the file checked is the file read. The file is
 * refused if it is not a regular file, if group or others have any access, or if it belongs to
 * another user other than root. Descriptor closes the file on every return.
 */
#include "platform/settings/deployment_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::settings::detail {

namespace {

// Not copyable, so a descriptor is never closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

DeploymentFile ReadPrivateFile(const std::string& path) {
    DeploymentFile file;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the S_ISREG check then
    // refuses it. O_NOCTTY keeps a terminal from becoming the controlling one.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        // errno is still the open's, since a failed descriptor is never closed. ENOTDIR means some
        // part of the path is a file.
        file.status =
            errno == ENOENT || errno == ENOTDIR ? DeploymentFile::Status::Missing : DeploymentFile::Status::Unreadable;
        return file;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        file.status = DeploymentFile::Status::Unreadable;
        return file;
    }
    // As with private keys: any access for group or others refuses the file.
    if ((st.st_mode & 077) != 0) {
        file.status = DeploymentFile::Status::OpenToOthers;
        return file;
    }
    // Another user's file would hand that user's owner names, server and signing roots to this console.
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        file.status = DeploymentFile::Status::OwnedByOther;
        return file;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            file.status = DeploymentFile::Status::Unreadable;
            // Dropped so that no partial secret leaves the function.
            file.bytes.clear();
            return file;
        }
        if (n == 0) {
            break;
        }
        file.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    file.status = DeploymentFile::Status::Read;
    return file;
}

} // namespace platform::settings::detail
