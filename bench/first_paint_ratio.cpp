// A timed command: the console's start to its first paint against a bare Qt window with a list, both as
// whole processes, started alternately so that both see the same machine. Prints each one's median and
// the ratio of the medians.
//
//   bench_first_paint_ratio [runs]      (21 each by default; run it with QT_QPA_PLATFORM set as wanted)

#include "main_window_start.h"
#include "platform/os/process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Milliseconds from before the process starts to the clock reading it wrote at its first paint; negative
// when it did not paint rows.
double StartToFirstPaint(const char* program, const fs::path& folder, const fs::path& output) {
    fs::remove(output);
    const auto start = std::chrono::steady_clock::now();
    const platform::os::StartResult result =
        platform::os::StartResolved(program, {folder.string(), output.string()}, true);
    long long paint = 0;
    int rows = 0;
    std::ifstream(output) >> paint >> rows;
    if (!result.started || result.exitCode != 0 || paint == 0 || rows == 0) {
        return -1;
    }
    const long long begun = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return double(paint - begun) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::string pattern = (fs::temp_directory_path() / "tavlo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const fs::path base = pattern;
    const fs::path folder = base / "demo";
    fs::create_directories(folder);
    MakeDemoTree(folder.string());
    const fs::path output = base / "paint.txt";

    std::vector<double> console, bare;
    bool failed = false;
    // One start of each first, unmeasured: the first start of a program pays for a cold page cache.
    for (int i = -1; i < runs && !failed; ++i) {
        const double c = StartToFirstPaint(TAVLO_CONSOLE_FIRST_PAINT, folder, output);
        const double b = StartToFirstPaint(TAVLO_BARE_FIRST_PAINT, folder, output);
        failed = c < 0 || b < 0;
        if (i >= 0) {
            console.push_back(c);
            bare.push_back(b);
        }
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
    if (failed) {
        std::fprintf(stderr, "a program did not paint its list\n");
        return 1;
    }
    const double c = Median(console), b = Median(bare);
    std::printf("start to first paint, median of %d alternate runs\n", runs);
    std::printf("  console              %8.1f ms\n", c);
    std::printf("  bare window and list %8.1f ms\n", b);
    std::printf("  ratio                %8.2f\n", c / b);
    return 0;
}
