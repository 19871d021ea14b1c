// A second process that keeps renaming one of two files over a module program, as an intruder on a shared
// program folder would: swap_probe <target> <first> <second> <seconds>. Each round links the next file to a
// temporary name beside the target and renames it over the target, so the target always exists. It ends
// after the given time (at most 30 seconds) or when it is ended, and prints the number of renames.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopped = 0;

void Stop(int) {
    stopped = 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: swap_probe <target> <first> <second> <seconds>\n");
        return 2;
    }
    std::signal(SIGTERM, Stop);
    const std::string target = argv[1];
    const std::string temporary = target + ".swap";
    const char* files[] = {argv[2], argv[3]};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::min(std::atoi(argv[4]), 30));
    long renames = 0;
    for (int next = 0; !stopped && std::chrono::steady_clock::now() < end; next ^= 1) {
        ::unlink(temporary.c_str());
        if (::link(files[next], temporary.c_str()) == 0 && ::rename(temporary.c_str(), target.c_str()) == 0) {
            ++renames;
        }
        ::usleep(200); // thousands of renames a second, and still a core left for the console
    }
    std::printf("%ld\n", renames);
    return renames > 0 ? 0 : 1;
}
