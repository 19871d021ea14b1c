// Stand-in for a module program in tests: records the arguments it was started with, so that a test can
// check the command line a real child process really received.
//
// It appends argv[0], argv[1], ... one per line, then a line "--end--", to the file named by the
// environment variable TAVLO_STAND_IN_OUT (nothing is written when it is unset), and exits with the code
// given in TAVLO_STAND_IN_EXIT (0 when unset). The whole record goes out in one write on a file opened for
// appending, so records of children running at the same time do not interleave.
//
// With TAVLO_STAND_IN_HOLD naming a file, it then stays alive until that file exists (at most 20 seconds)
// and appends "released" or "timeout": a test can so tell whether its caller waited for it.
//
// With TAVLO_STAND_IN_FAIL_ON set, it exits with 3 instead when one of its arguments contains that text: a
// maintenance program that fails on one file, or on one kind of run.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

bool ArgumentContains(int argc, char** argv, const char* text) {
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], text) != nullptr) {
            return true;
        }
    }
    return false;
}

int ExitCodeFromEnvironment(int argc, char** argv) {
    const char* failOn = std::getenv("TAVLO_STAND_IN_FAIL_ON");
    if (failOn != nullptr && *failOn != '\0' && ArgumentContains(argc, argv, failOn)) {
        return 3;
    }
    const char* text = std::getenv("TAVLO_STAND_IN_EXIT");
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    return std::atoi(text);
}

bool AppendRecord(const char* file, const std::string& record) {
    int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < record.size()) {
        ssize_t n = ::write(fd, record.data() + done, record.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

// Answers whether the release file appeared in time.
bool HoldUntilReleased(const char* releaseFile) {
    struct timespec step {
        0, 10 * 1000 * 1000
    };
    for (int i = 0; i < 2000; ++i) {
        struct stat st {};
        if (::stat(releaseFile, &st) == 0) {
            return true;
        }
        ::nanosleep(&step, nullptr);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const char* out = std::getenv("TAVLO_STAND_IN_OUT");
    if (out != nullptr && *out != '\0') {
        std::string record;
        for (int i = 0; i < argc; ++i) {
            record += argv[i];
            record += '\n';
        }
        record += "--end--\n";
        if (!AppendRecord(out, record)) {
            // A test that reads the file must see that the stand-in could not write it.
            return 125;
        }
        const char* hold = std::getenv("TAVLO_STAND_IN_HOLD");
        if (hold != nullptr && *hold != '\0') {
            AppendRecord(out, HoldUntilReleased(hold) ? "released\n" : "timeout\n");
        }
    }
    return ExitCodeFromEnvironment(argc, argv);
}
