// Starting programs on POSIX, never through a shell. Every start reports a failed exec to the caller
// through a close-on-exec pipe: a child that could not become the program writes its errno there, while a
// successful exec closes the pipe unwritten. A program that is not waited for is started by an
// intermediate child that exits at once, so the program is adopted by the system and never stays a zombie
// of the console, and nothing disturbs other code that waits for its own children.

#include "platform/os/process.h"

#include "platform/os/process_capture.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace platform::os {

namespace {

constexpr int kExecFailed = 127;

// Everything the child needs, prepared before the fork: after it only async-signal-safe calls are allowed.
struct ExecPlan {
    std::string path;
    std::vector<std::string> argvText;
    std::vector<char*> argv;
    int outputFd = -1;  // standard output of the program, or -1 to keep the console's
    int programFd = -1; // the open file to start instead of path, or -1

    ExecPlan(std::string executable, std::vector<std::string> args)
        : path(std::move(executable)), argvText(std::move(args)) {
        for (std::string& arg : argvText) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
    }
};

void WriteErrno(int fd, int error) {
    while (::write(fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

// A binary starts from its descriptor as it stands. An interpreter gets the program as /dev/fd/N, which it can
// open only when the descriptor survives the exec: the system answers ENOENT for a close-on-exec one, and
// only then is the descriptor left open, so that a binary module never inherits it.
void ExecOpenFile(const ExecPlan& plan) {
    ::fexecve(plan.programFd, plan.argv.data(), environ);
    if (errno == ENOENT && ::fcntl(plan.programFd, F_SETFD, 0) == 0) {
        ::fexecve(plan.programFd, plan.argv.data(), environ);
    }
}

// Runs in the child: a clean signal state, the console's own descriptors kept from the program, then exec.
[[noreturn]] void ExecChild(const ExecPlan& plan, int errorFd) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        ::sigaction(sig, &standard, nullptr);
    }
    if (plan.outputFd >= 0) {
        ::dup2(plan.outputFd, STDOUT_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
    }
#if defined(SYS_close_range) && defined(CLOSE_RANGE_CLOEXEC)
    // Open record files and sockets of the console must not live on in a module program.
    ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
    if (plan.programFd >= 0) {
        ExecOpenFile(plan);
    } else {
        ::execve(plan.path.c_str(), plan.argv.data(), environ);
    }
    WriteErrno(errorFd, errno);
    ::_exit(kExecFailed);
}

// Waits for the pipe to close; answers the child's errno, or 0 when the exec succeeded.
int ReadExecError(int fd) {
    int error = 0;
    ssize_t n;
    do {
        n = ::read(fd, &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

int WaitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1; // Someone reaped it for us (SIGCHLD ignored): its code is lost.
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

StartResult Failed(int error) {
    return {false, 0, std::strerror(error)};
}

struct Launched {
    pid_t pid = -1; // the program's process when it was not detached
    int error = 0;  // errno of the failed start, 0 when the program runs
};

// Forks and execs; answers once the exec has succeeded or failed. A failed child is already reaped, and so
// is the intermediate child of a detached start.
Launched Launch(const ExecPlan& plan, bool detach) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {-1, errno};
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {-1, error};
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (detach) {
            // The program gets a session of its own, so it outlives the console and its terminal.
            ::setsid();
            pid_t program = ::fork();
            if (program < 0) {
                WriteErrno(pipeFds[1], errno);
                ::_exit(kExecFailed);
            }
            if (program > 0) {
                ::_exit(0);
            }
        }
        ExecChild(plan, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    int error = ReadExecError(pipeFds[0]);
    ::close(pipeFds[0]);
    if (detach || error != 0) {
        WaitForExit(pid);
        return {-1, error};
    }
    return {pid, 0};
}

StartResult Run(const ExecPlan& plan, bool wait) {
    Launched launched = Launch(plan, !wait);
    if (launched.error != 0) {
        return Failed(launched.error);
    }
    return {true, wait ? WaitForExit(launched.pid) : 0, {}};
}

std::vector<std::string> WithProgram(const std::string& executable, const std::vector<std::string>& args) {
    std::vector<std::string> argv;
    argv.reserve(args.size() + 1);
    argv.push_back(executable);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

} // namespace

StartResult StartResolved(const std::string& executable, const std::vector<std::string>& args, bool wait) {
    return Run(ExecPlan(executable, WithProgram(executable, args)), wait);
}

OpenProgram::OpenProgram(std::string path) : path_(std::move(path)) {
    // Without blocking: a pipe of that name would otherwise wait for a writer.
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (descriptor_ < 0) {
        error_ = std::strerror(errno);
    } else if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        error_ = std::strerror(S_ISDIR(status.st_mode) ? EISDIR : EACCES);
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

OpenProgram::OpenProgram(OpenProgram&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(other.descriptor_), error_(std::move(other.error_)) {
    other.descriptor_ = -1;
}

OpenProgram::OpenProgram(std::string path, int descriptor, std::string error)
    : path_(std::move(path)), descriptor_(descriptor), error_(std::move(error)) {}

OpenProgram& OpenProgram::operator=(OpenProgram&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        path_ = std::move(other.path_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        error_ = std::move(other.error_);
    }
    return *this;
}

OpenProgram::~OpenProgram() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

StartResult StartOpened(const OpenProgram& program, const std::vector<std::string>& args, bool wait) {
    if (!program.isOpen()) {
        return {false, 0, program.error()};
    }
    ExecPlan plan(program.path(), WithProgram(program.path(), args));
    plan.programFd = program.descriptor();
    return Run(plan, wait);
}

StartResult StartProgram(std::string_view commandLine, bool wait) {
    std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty() || args.front().empty()) {
        return Failed(ENOENT);
    }
    std::optional<std::string> executable = ResolveExecutable(args.front());
    if (!executable) {
        return Failed(ENOENT);
    }
    // The program sees its name as the command line wrote it, as it would on the original system.
    return Run(ExecPlan(*executable, std::move(args)), wait);
}

std::optional<std::string> RunForOutput(const std::string& executable, const std::vector<std::string>& args) {
    int outFds[2];
    if (::pipe2(outFds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    ExecPlan plan(executable, WithProgram(executable, args));
    plan.outputFd = outFds[1];
    Launched launched = Launch(plan, false);
    ::close(outFds[1]);
    std::string output;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(outFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(outFds[0]);
    if (launched.error != 0 || WaitForExit(launched.pid) != 0) {
        return std::nullopt;
    }
    return output;
}

} // namespace platform::os
