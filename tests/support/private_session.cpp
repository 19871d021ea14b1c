#include "support/private_session.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace tavlo::test {

namespace {

namespace fs = std::filesystem;

class PrivateSession {
public:
    PrivateSession() {
        std::string pattern = (fs::temp_directory_path() / "tavlo-s-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no private session folder");
        }
        root_ = pattern;
        // Others may pass through (tests plant files there as a second user) but list and write nothing.
        const fs::perms passable = fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(root_, passable);
        fs::create_directory(root_ / "tmp");
        fs::permissions(root_ / "tmp", passable);
        fs::create_directory(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        // Short, so that the channel's socket path stays within its limit; unique, from the folder's name.
        std::string session = "t";
        session += root_.filename().string().substr(8);
        ::setenv("XDG_SESSION_ID", session.c_str(), 1);
    }
    ~PrivateSession() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    PrivateSession(const PrivateSession&) = delete;
    PrivateSession& operator=(const PrivateSession&) = delete;

private:
    fs::path root_;
};

} // namespace

void UsePrivateSession() {
    static PrivateSession session;
}

} // namespace tavlo::test
