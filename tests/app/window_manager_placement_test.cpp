// The real program on a real X server with a real window manager, which adds a frame around the window that
// the offscreen platform has not: a window moved and resized by the window manager and closed opens where it
// was closed, restart after restart.
#include "support/temp_folder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// A child process with extra environment variables, its standard output into outFd when given and its
// standard error into errFile when given; ended (TERM, then KILL) when it goes out of scope.
class Child {
public:
    Child(std::vector<std::string> args, const std::vector<std::string>& env, int outFd = -1,
          const std::string& errFile = {}, const std::string& folder = {}) {
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            for (const std::string& variable : env) {
                ::putenv(::strdup(variable.c_str()));
            }
            const int devNull = ::open("/dev/null", O_RDWR);
            ::dup2(devNull, 0);
            ::dup2(outFd >= 0 ? outFd : devNull, 1);
            const int err = errFile.empty() ? devNull : ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
            if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
                ::_exit(126);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    pid_t Pid() const { return pid_; }

    // The exit status once the process ended within the limit; nothing when it still runs.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (Clock::now() >= end) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(20ms);
        }
        return status_;
    }

    void Stop() {
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, SIGTERM);
        if (!Wait(3s)) {
            ::kill(pid_, SIGKILL);
            Wait(3s);
        }
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs a short command to its end (at most five seconds) and answers its standard output.
std::string Output(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return {};
    }
    std::string text;
    {
        Child child(args, env, fds[1]);
        ::close(fds[1]);
        const auto end = Clock::now() + 5s;
        char buffer[4096];
        while (Clock::now() < end) {
            pollfd ready{fds[0], POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0) {
                const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
                if (got <= 0) {
                    break;
                }
                text.append(buffer, std::size_t(got));
            }
        }
        child.Wait(1s);
    }
    ::close(fds[0]);
    return text;
}

struct Geometry {
    int x = 0; // the inner area's top-left corner on the screen
    int y = 0;
    int width = 0;
    int height = 0;
    bool viewable = false;
    bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Geometry& g) {
    return os << g.width << "x" << g.height << "+" << g.x << "+" << g.y << (g.viewable ? "" : " (not shown)");
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "wmctrl", "xwininfo", "xprop"}) {
            tools_.push_back(FindTool(tool));
            if (tools_.back().empty()) {
                GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
            }
        }
        StartDisplay();
    }

    // Xvfb on a display it chooses itself among the free ones, then the window manager on it.
    void StartDisplay() {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        server_.emplace(std::vector<std::string>{tools_[0], "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                                 "1280x1024x24", "-nolisten", "tcp"},
                        std::vector<std::string>{});
        ::close(fds[1]);
        std::string number;
        const auto end = Clock::now() + 10s;
        while (number.find('\n') == std::string::npos && Clock::now() < end) {
            pollfd ready{fds[0], POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0) {
                char c = 0;
                if (::read(fds[0], &c, 1) != 1) {
                    break;
                }
                number += c;
            }
        }
        ::close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
        display_ = "DISPLAY=:" + number.substr(0, number.find('\n'));
        manager_.emplace(std::vector<std::string>{tools_[1], "--sm-disable"}, std::vector<std::string>{display_});
        ASSERT_TRUE(Until(10s, [&] {
            return Output({tools_[4], "-root", "_NET_SUPPORTING_WM_CHECK"}, {display_}).find("window id") !=
                   std::string::npos;
        })) << "the window manager did not start";
    }

    void TearDown() override {
        manager_.reset();
        server_.reset();
    }

    template <typename Condition> static bool Until(std::chrono::milliseconds limit, Condition condition) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The managed window of the process, in the window manager's list.
    std::string WindowOf(pid_t pid) const {
        std::stringstream list(Output({tools_[2], "-l", "-p"}, {display_}));
        for (std::string line; std::getline(list, line);) {
            std::stringstream fields(line);
            std::string id, desktop, owner;
            fields >> id >> desktop >> owner;
            if (owner == std::to_string(pid)) {
                return id;
            }
        }
        return {};
    }

    Geometry GeometryOf(const std::string& window) const {
        std::stringstream info(Output({tools_[3], "-id", window}, {display_}));
        Geometry g;
        for (std::string line; std::getline(info, line);) {
            auto value = [&line](const char* label) -> std::optional<int> {
                const std::size_t at = line.find(label);
                return at == std::string::npos ? std::nullopt
                                               : std::optional<int>(std::atoi(line.c_str() + at + std::strlen(label)));
            };
            if (auto v = value("Absolute upper-left X:"))
                g.x = *v;
            if (auto v = value("Absolute upper-left Y:"))
                g.y = *v;
            if (auto v = value("Width:"))
                g.width = *v;
            if (auto v = value("Height:"))
                g.height = *v;
            if (line.find("Map State: IsViewable") != std::string::npos)
                g.viewable = true;
        }
        return g;
    }

    // The geometry once the window shows and has not moved for two seconds: the window shows before the
    // program has placed it.
    Geometry SettledGeometry(const std::string& window) const {
        Geometry last = GeometryOf(window);
        auto since = Clock::now();
        Until(20s, [&] {
            const Geometry now = GeometryOf(window);
            if (!(now == last) || !now.viewable) {
                since = Clock::now();
            }
            last = now;
            return Clock::now() - since >= 2s;
        });
        return last;
    }

    // The geometry once it is the expected one and has stayed so for a second, or the last one seen when it
    // did not come within twenty seconds.
    Geometry GeometryOnceAt(const std::string& window, const Geometry& expected) const {
        Geometry now;
        bool holding = false;
        Clock::time_point since{};
        Until(20s, [&] {
            now = GeometryOf(window);
            if (!(now == expected)) {
                holding = false;
                return false;
            }
            if (!holding) {
                holding = true;
                since = Clock::now();
            }
            return Clock::now() - since >= 1s;
        });
        return now;
    }

    std::vector<std::string> tools_; // Xvfb, openbox, wmctrl, xwininfo, xprop
    std::string display_;
    std::optional<Child> server_;
    std::optional<Child> manager_;
};

TEST_F(WindowManagerTest, TheMainWindowOpensWhereItWasClosedRestartAfterRestart) {
    tavlo::test::TempFolder folder("tavlo-window-manager");
    const fs::path root = folder.path();
    // The program folder is the executable's folder.
    fs::copy_file(TAVLO_PROGRAM, root / "tavlo");
    fs::create_directories(root / "ABC" / "GARVANE" / "2012");
    const fs::path deployment = root / "deployment.ini";
    tavlo::test::WriteText(deployment, "[Deployment]\nOwnerName=Deneme Sahibi\nFtpPassword=s3cr3t\n");
    ASSERT_EQ(::chmod(deployment.c_str(), 0600), 0);
    // The X platform's own libraries keep allocations to their exit; this test is about the window's place,
    // and the offscreen tests look for the program's leaks.
    // Temporary and runtime folders and a session of its own: a console of the same user running anywhere
    // else on the machine would otherwise be the copy that this start finds.
    fs::create_directories(root / "tmp");
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    const std::vector<std::string> env = {display_,
                                          "QT_QPA_PLATFORM=xcb",
                                          "TAVLO_DEPLOYMENT=" + deployment.string(),
                                          "ASAN_OPTIONS=detect_leaks=0",
                                          "TMPDIR=" + (root / "tmp").string(),
                                          "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
                                          "XDG_SESSION_ID=window-manager-test"};

    std::optional<Geometry> closedAt;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        const std::string errors = root / ("stderr-" + std::to_string(run) + ".txt");
        Child program({(root / "tavlo").string()}, env, -1, errors, root);
        std::string window;
        ASSERT_TRUE(Until(30s, [&] { return !(window = WindowOf(program.Pid())).empty(); }))
            << "no window appeared; " << tavlo::test::ReadText(errors);
        if (!closedAt) {
            const Geometry opened = SettledGeometry(window);
            ASSERT_TRUE(opened.viewable) << opened;
            // Moved and resized as the user does it, through the window manager.
            const Geometry asked{opened.x + 137, opened.y + 91, opened.width + 40, opened.height + 30, true};
            const std::string where = "0," + std::to_string(asked.x) + "," + std::to_string(asked.y) + "," +
                                      std::to_string(asked.width) + "," + std::to_string(asked.height);
            Output({tools_[2], "-i", "-r", window, "-e", where}, {display_});
            ASSERT_TRUE(Until(5s, [&] { return GeometryOf(window).width == asked.width; })) << GeometryOf(window);
            closedAt = SettledGeometry(window);
            ASSERT_NE(*closedAt, opened) << "the window manager did not move the window";
        } else {
            EXPECT_EQ(GeometryOnceAt(window, *closedAt), *closedAt) << "the window must open where it was closed";
        }
        // Closed by the frame's close button, as the window manager asks for it.
        Output({tools_[2], "-i", "-c", window}, {display_});
        const std::optional<int> status = program.Wait(30s);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_EQ(*status, 0) << tavlo::test::ReadText(errors);
    }
}

} // namespace
