/*
 * Gives a test a tiny file system that it can exhaust or make read-only without privileges. A
 * forked child enters a private mount namespace, with a user namespace when it is not root, mounts
 * a 256 KiB tmpfs over the folder and runs the body there. The child reports back one line
 * starting "ran " or "skip ", and OnSmallFileSystem splits that line into a ChildAnswer. FillUp
 * and RemountReadOnly act on that mount, so they belong inside the body, where the mount exists.
 */
#include "support/small_file_system.h"

#include "support/child_answer.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavlo::test {

namespace fs = std::filesystem;

namespace {

bool WriteTo(const char* path, const std::string& text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

} // namespace

std::string EnterOwnMountNamespace() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0) {
            return std::string("unshare: ") + std::strerror(errno);
        }
    } else {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return std::string("unshare: ") + std::strerror(errno);
        }
        // "deny" must go into setgroups before gid_map is written, or the kernel refuses an
        // unprivileged gid map. Each map ties id 0 inside to the caller's single id, for example
        // "0 1000 1".
        if (!WriteTo("/proc/self/setgroups", "deny") ||
            !WriteTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return "user namespace: no id maps";
        }
    }
    // Unless every mount is made private first, the tmpfs mounted next could propagate through
    // shared mounts into the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("private mounts: ") + std::strerror(errno);
    }
    return {};
}

void FillUp(const fs::path& folder) {
    int fd = open((folder / kFiller).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    // Up to 100000 blocks of 4096 bytes is about 400 MB, far more than the 256 KiB tmpfs holds, so
    // the loop ends on a failed or zero-byte write long before the count runs out.
    for (int i = 0; i < 100000 && fd >= 0; ++i) {
        if (write(fd, block.data(), block.size()) <= 0) {
            break;
        }
    }
    // What a page could not take, a byte may still.
    while (fd >= 0 && write(fd, "x", 1) == 1) {
    }
    if (fd >= 0) {
        close(fd);
    }
}

std::string RemountReadOnly(const fs::path& folder) {
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return std::string("remount: ") + std::strerror(errno);
    }
    return {};
}

ChildAnswer OnSmallFileSystem(const fs::path& folder, const std::function<std::string()>& body) {
    const std::string answer = AnswerOfChild([&] {
        if (std::string problem = EnterOwnMountNamespace(); !problem.empty()) {
            return "skip " + problem;
        }
        if (mount("tavlo-test", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
            return std::string("skip mount: ") + std::strerror(errno);
        }
        return "ran " + body();
    });
    // Any answer without a "ran " or "skip " prefix gets the generic reason instead of its own
    // text.
    if (answer.rfind("ran ", 0) == 0) {
        return {true, answer.substr(4)};
    }
    return {false, answer.rfind("skip ", 0) == 0 ? answer.substr(5) : "the child ended without an answer"};
}

} // namespace tavlo::test
