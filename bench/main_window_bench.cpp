// The main window's start and its lists: from the start of a real console process to the main window's
// first paint, on the demo tree and on a tree of 40,000 year folders; and one page load of the year list
// over small and large registers, which must not grow with the register.

#include "console/main/main_window.h"
#include "main_window_start.h"
#include "platform/os/process.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// Trees made once per run below the temporary folder, removed at exit.
struct Trees {
    fs::path base;
    std::map<std::string, fs::path> made;

    Trees() {
        std::string pattern = (fs::temp_directory_path() / "tavlo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        base = pattern;
    }
    ~Trees() {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    const fs::path& Get(const std::string& name) {
        auto found = made.find(name);
        if (found != made.end()) {
            return found->second;
        }
        const fs::path root = base / name;
        fs::create_directories(root);
        if (name == "demo") {
            MakeDemoTree(root.string());
        } else if (name == "40000") {
            MakeYearTree(root.string(), 10, 4, 1000);
        } else {
            MakeYearTree(root.string(), 1, 1, 40);
        }
        return made.emplace(name, root).first->second;
    }
};

Trees& SharedTrees() {
    static Trees trees;
    return trees;
}

struct Paint {
    long long nanoseconds = 0;
    int firmsShown = 0;
};

Paint ReadPaint(const fs::path& file) {
    Paint paint;
    std::ifstream(file) >> paint.nanoseconds >> paint.firmsShown;
    return paint;
}

void FirstPaint(benchmark::State& state, const std::string& tree) {
    const fs::path root = SharedTrees().Get(tree);
    const fs::path output = SharedTrees().base / "paint.txt";
    for (auto _ : state) {
        fs::remove(output);
        const auto start = std::chrono::steady_clock::now();
        const platform::os::StartResult result =
            platform::os::StartResolved(TAVLO_FIRST_PAINT, {root.string(), output.string()}, true);
        const Paint paint = ReadPaint(output);
        if (!result.started || result.exitCode != 0 || paint.nanoseconds == 0 || paint.firmsShown == 0) {
            state.SkipWithError("the console did not paint its lists");
            break;
        }
        const long long begun = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        state.SetIterationTime(double(paint.nanoseconds - begun) / 1e9);
        state.counters["firms_shown"] = paint.firmsShown;
    }
}
BENCHMARK_CAPTURE(FirstPaint, demo_tree, std::string("demo"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstPaint, tree_of_40000_years, std::string("40000"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One page forward or back in the year list of the first firm's first module, alternately.
void YearListPage(benchmark::State& state, const std::string& tree) {
    const fs::path root = SharedTrees().Get(tree);
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    {
        MainWindow window(root.string() + "/");
        window.Setup();
        window.OnWindowEvent(platform::ui::Event{platform::ui::EventKind::OpenWindow, {}, 0, {}, 0});
        platform::ui::BrowseManager& years = window.Browse(2);
        bool forward = true;
        for (auto _ : state) {
            years.OnScroll(forward ? platform::ui::EventKind::PageDown : platform::ui::EventKind::PageUp);
            forward = !forward;
        }
        state.counters["rows_shown"] = double(years.Queue().size());
        window.Shutdown();
    }
    fs::current_path(previous);
}
BENCHMARK_CAPTURE(YearListPage, register_of_40_years, std::string("small"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(YearListPage, register_of_40000_years, std::string("40000"))->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    StartConsoleForBenchmark();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
