// GetParameter opens and closes the parameter file on every call, so the open is on the path of every
// lookup: measured on a file of 3,000 records.

#include "core_data_bench_folder.h"

#include "core/data/file_managers.h"
#include "core/data/get_parameter.h"
#include "core/data/globals.h"
#include "platform/os/paths.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 3000;

// 1,000 names of three records each: one without filters and two for other computers.
void FillParameterFile() {
    auto* file = Access_Parametreler;
    file->EnsureOpen(platform::store::kEnsureInitOnly);
    file->OpenFile();
    const char* computers[] = {"", "MUHASEBE1", "MUHASEBE2;MUHASEBE3"};
    for (int i = 0; i < kRecords; ++i) {
        file->ClearRecord();
        Parametreler& prm = ParametrelerRecord();
        prm.PARAMETRE = "Parametre" + std::to_string(i / 3);
        prm.COMPUTERNAME = computers[i % 3];
        prm.ACIKLAMA = "Deneme açıklaması";
        prm.DEGER = "değer " + std::to_string(i);
        file->TryAdd();
    }
    file->CloseFile();
}

void BM_GetParameter(benchmark::State& state) {
    BenchFolder folder;
    Glo.ParametreFile = platform::os::JoinPath(folder.path(), "Parametre.DAT");
    Glo.ComputerName = "MUHASEBE3";
    Glo.UserName = "mehmet";
    FillParameterFile();
    // 0: a name whose unfiltered record answers; 1: the unfiltered record is out of date, so the walk
    // goes on to the filtered ones.
    const bool filtered = state.range(0) == 1;
    if (filtered) {
        auto* file = Access_Parametreler;
        file->OpenFile();
        ParametrelerRecord().PARAMETRE = "Parametre500";
        ParametrelerRecord().COMPUTERNAME.clear();
        ParametrelerRecord().USERNAME.clear();
        if (file->TryFetch("PRM:TABLELINK") == platform::store::kNoError) {
            ParametrelerRecord().BITIS = 4;
            file->TryPut();
        }
        file->CloseFile();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(GetParameter("Parametre500"));
    if (GetParameter("Parametre500").empty())
        state.SkipWithError("the lookup found no value");
}

} // namespace

BENCHMARK(BM_GetParameter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5);
