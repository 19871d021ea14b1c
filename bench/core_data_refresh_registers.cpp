// The register rebuild over trees of 500 firms with 4 modules each and 5, 10 or 20 years per module
// (10,000, 20,000 and 40,000 year folders), beside a bare `find` over the same tree.

#include "core_data_bench_folder.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "core/data/refresh_registers.h"
#include "platform/os/paths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr int kFirms = 500;
constexpr const char* kModules[] = {"FENTAL", "SUVANI", "GARVANE", "LOPREN"};

// Trees are made once per size and kept for the run, so every benchmark of a size reads the same tree.
const BenchFolder& TreeWithYears(int years) {
    static std::map<int, std::unique_ptr<BenchFolder>> trees;
    auto& tree = trees[years];
    if (!tree) {
        tree = std::make_unique<BenchFolder>();
        for (int firm = 0; firm < kFirms; ++firm) {
            const std::filesystem::path firmFolder =
                std::filesystem::path(tree->path()) / ("FIRMA" + std::to_string(firm));
            for (const char* module : kModules) {
                for (int year = 0; year < years; ++year)
                    std::filesystem::create_directories(firmFolder / module / std::to_string(2000 + year));
            }
        }
    }
    return *tree;
}

void BM_RefreshRegisters(benchmark::State& state) {
    const int years = static_cast<int>(state.range(0));
    Glo.AppPath = TreeWithYears(years).path();
    Glo.FirmaFile = platform::os::JoinPath(Glo.AppPath, "Firma.DAT");
    Glo.PrgFile = platform::os::JoinPath(Glo.AppPath, "Prg.DAT");
    Glo.YilFile = platform::os::JoinPath(Glo.AppPath, "Yil.DAT");
    for (auto _ : state)
        RefreshRegisters();
    Access_Yil->OpenFile();
    const auto yearRecords = Access_Yil->Records();
    Access_Yil->CloseFile();
    if (yearRecords != kFirms * 4 * years)
        state.SkipWithError("the rebuild did not register every year folder");
    state.counters["years"] = static_cast<double>(yearRecords);
}

void BM_FindOverTheSameTree(benchmark::State& state) {
    const std::string command = "find '" + TreeWithYears(static_cast<int>(state.range(0))).path() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("find failed");
    }
}

// The same number of year records added to an empty register and deleted again one by one through the
// file manager, without any folder listing: the store's own share of the rebuild.
void BM_YearRegisterWritesAlone(benchmark::State& state) {
    const int years = static_cast<int>(state.range(0));
    Glo.YilFile = "bench-writes-alone";
    auto* file = Access_Yil;
    file->EnsureOpen(platform::store::kEnsureInitOnly);
    file->OpenFile();
    for (auto _ : state) {
        for (int firm = 0; firm < kFirms; ++firm) {
            for (const char* module : kModules) {
                for (int year = 0; year < years; ++year) {
                    YilRecord() = {"FIRMA" + std::to_string(firm), 0, module, std::to_string(2000 + year)};
                    file->TryAdd();
                }
            }
        }
        file->ClearRecord();
        file->SetOrder();
        while (file->ReadNext() == platform::store::kNoError)
            file->DeleteRecord();
    }
    file->CloseFile();
}

} // namespace

BENCHMARK(BM_YearRegisterWritesAlone)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_RefreshRegisters)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_FindOverTheSameTree)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Repetitions(3);
