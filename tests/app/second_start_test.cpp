// The real program started again and again while one copy of it runs: each later start ends at once with
// exit code 0, also while the parameter file's key is still being derived on its own thread (the crypto
// library's clean-up at exit must never meet that thread).
#include "support/temp_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Runs one copy of the program from a private folder and keeps launching further copies of it.
// Environment builds the variable list handed to each start. Spawn launches the copy inside the
// test folder with its output thrown away. WaitFor polls for the copy's end. HoldsSocket checks
// whether any socket has appeared under the runtime folder, which the test takes as the sign that
// the first copy is ready. The first copy must be running and hold that socket before any later
// start, and it is stopped only after every later start has been counted.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The environment of this process with some variables set anew.
class Environment {
public:
    // A variable's name is its text up to the first '=', so "PATH=/bin" is dropped only when the
    // changes name "PATH"; the changed values are then appended once each.
    explicit Environment(const std::map<std::string, std::string>& changes) {
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            if (changes.count(text.substr(0, text.find('='))) == 0) {
                texts_.push_back(text);
            }
        }
        for (const auto& [name, value] : changes) {
            texts_.push_back(name + "=" + value);
        }
        // The pointers are taken only after texts_ stops growing, because a reallocation would
        // move the characters of short strings and leave earlier pointers dangling.
        for (std::string& text : texts_) {
            pointers_.push_back(text.data());
        }
        // posix_spawn reads the environment up to this null entry.
        pointers_.push_back(nullptr);
    }
    char* const* Get() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// The child starts in the given folder with standard output and error sent to /dev/null; a failed
// posix_spawn answers -1 rather than a process id.
pid_t Spawn(const fs::path& program, const fs::path& folder, const Environment& env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.Get());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// The exit code, or 128 + the signal; nothing when the process still runs after the limit (then killed).
std::optional<int> WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // A copy killed by SIGKILL (9) reports 128 + 9 = 137, so deaths by signal never look
            // like exit code 0.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (Clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(5ms);
    }
}

// With an error_code the walk never throws, so a folder that cannot be read counts as holding no
// socket.
bool HoldsSocket(const fs::path& folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_socket(error)) {
            return true;
        }
    }
    return false;
}

TEST(SecondStartTest, EverySecondStartEndsAtOnceWithExitCodeZero) {
    tavlo::test::TempFolder folder("tavlo-second-start");
    const fs::path root = folder.path();
    fs::copy_file(TAVLO_PROGRAM, root / "tavlo");
    fs::create_directories(root / "tmp");
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    const fs::path deployment = root / "deployment.ini";
    tavlo::test::WriteText(deployment, "[Deployment]\nOwnerName=Deneme Sahibi\n");
    ASSERT_EQ(::chmod(deployment.c_str(), 0600), 0);
    const Environment env({{"QT_QPA_PLATFORM", "offscreen"},
                           {"TAVLO_DEPLOYMENT", deployment.string()},
                           {"TMPDIR", (root / "tmp").string()},
                           {"XDG_RUNTIME_DIR", (root / "runtime").string()},
                           {"XDG_SESSION_ID", "second-start-test"}});

    const pid_t first = Spawn(root / "tavlo", root, env);
    ASSERT_GT(first, 0);
    const auto end = Clock::now() + 60s;
    // This polls every 20 ms for up to 60 s, because the first copy needs time to create its
    // socket.
    while (!HoldsSocket(root / "runtime") && Clock::now() < end) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(HoldsSocket(root / "runtime")) << "the first copy never listened for later starts";

    constexpr int kStarts = 300;
    constexpr int kAtOnce = 10;
    std::map<int, int> exitCodes; // exit code (or 128 + signal, -1 hung) -> count
    const auto started = Clock::now();
    // Thirty batches of ten; each whole batch is spawned before any member is waited for, so ten
    // starts overlap.
    for (int done = 0; done < kStarts; done += kAtOnce) {
        std::vector<pid_t> batch;
        for (int i = 0; i < kAtOnce; ++i) {
            batch.push_back(Spawn(root / "tavlo", root, env));
        }
        for (const pid_t pid : batch) {
            ASSERT_GT(pid, 0);
            // Generous: a loaded two-core machine starts a sanitized program slowly; a hang ends here.
            ++exitCodes[WaitFor(pid, 120s).value_or(-1)];
        }
    }
    // The time covers only the later starts, measured before the first copy is told to stop.
    const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
    ::kill(first, SIGTERM);
    const std::optional<int> firstEnd = WaitFor(first, 30s);
    // The map must be exactly {0: 300}, so any other exit code, signal or hang (-1) shows up as a
    // key of its own.
    EXPECT_EQ(exitCodes, (std::map<int, int>{{0, kStarts}}));
    RecordProperty("seconds_for_all_second_starts", std::to_string(seconds));
    std::printf("%d second starts in %.1f s\n", kStarts, seconds);
    // The first copy must end within 30 s of SIGTERM.
    EXPECT_TRUE(firstEnd.has_value());
}

} // namespace
