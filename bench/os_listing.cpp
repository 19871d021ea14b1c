// The register rebuild lists the root, every firm and every module folder of the tree. This measures that
// walk over a generated tree of 40,000 year folders (100 firms, 4 modules, 100 years), to set beside a bare
// `find` of the same tree.

#include "platform/os/directory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kFirms = 100;
constexpr int kYears = 100;
const char* const kModules[] = {"FENTAL", "SUVANI", "GARVANE", "LOPREN"};

const fs::path& Tree() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "tavlo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        fs::path tree = pattern;
        for (int f = 0; f < kFirms; ++f) {
            for (const char* module : kModules) {
                for (int y = 0; y < kYears; ++y) {
                    fs::create_directories(tree / ("FIRMA" + std::to_string(f)) / module / std::to_string(1950 + y));
                }
            }
        }
        return tree;
    }();
    return root;
}

// The same listings as the rebuild: the root, then each firm, then each module folder.
void RebuildWalk(benchmark::State& state) {
    const std::string root = Tree().string();
    std::size_t entries = 0;
    for (auto _ : state) {
        std::vector<platform::os::DirectoryEntry> queue;
        platform::os::ListDirectory(queue, root + "/*.*", platform::os::kAttrFolder);
        std::vector<platform::os::DirectoryEntry> firms = std::move(queue);
        entries = firms.size();
        for (const auto& firm : firms) {
            if (firm.NAME[0] == '.') {
                continue;
            }
            std::vector<platform::os::DirectoryEntry> modules;
            platform::os::ListDirectory(modules, root + "/" + firm.NAME + "/*.*", platform::os::kAttrFolder);
            entries += modules.size();
            for (const auto& module : modules) {
                if (module.NAME[0] == '.') {
                    continue;
                }
                std::vector<platform::os::DirectoryEntry> years;
                platform::os::ListDirectory(years, root + "/" + firm.NAME + "/" + module.NAME + "/*.*",
                                            platform::os::kAttrFolder);
                entries += years.size();
            }
        }
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(RebuildWalk)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("tree: %s\n", Tree().c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::getenv("TAVLO_BENCH_KEEP_TREE") == nullptr) {
        fs::remove_all(Tree());
    }
    return 0;
}
