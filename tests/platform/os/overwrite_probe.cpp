// A second process that writes into a file in place, as its owner or another user with write access would:
// overwrite_probe <target> <source> [uid]. With a uid it first becomes that user (group and user). It
// writes the source's bytes over the target from its start, through the target's own inode (no rename, no
// new file), and cuts the target to the source's size. Exit 0 when all was written, 1 otherwise.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <unistd.h>

namespace {

std::string ReadAll(const char* path) {
    std::string bytes;
    const int fd = ::open(path, O_RDONLY);
    char buffer[1 << 16];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: overwrite_probe <target> <source> [uid]\n");
        return 2;
    }
    const std::string bytes = ReadAll(argv[2]);
    if (argc == 4) {
        const auto uid = static_cast<uid_t>(std::strtoul(argv[3], nullptr, 10));
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
            std::perror("overwrite_probe: cannot become the other user");
            return 1;
        }
    }
    const int fd = ::open(argv[1], O_WRONLY);
    if (fd < 0) {
        std::fprintf(stderr, "overwrite_probe: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) {
            std::perror("overwrite_probe: write");
            return 1;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool cut = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    return ::close(fd) == 0 && cut ? 0 : 1;
}
