/*
 * Prepares the data layer once, before benchmark::Initialize, so every selected benchmark shares
 * the same file managers and owner name.
 */
#include "data_bench_run.h"

#include "core/data/file_managers.h"
#include "platform/settings/deployment.h"
#include "platform/text/locale.h"

#include <benchmark/benchmark.h>

int RunDataBenchmarks(int argc, char** argv) {
    platform::text::InstallTurkishLocale();
    platform::settings::Deployment().ownerName = "BENCHSAHIBI1";
    ThreadStartHook();
    BuildFileManagers();
    benchmark::Initialize(&argc, argv);
    // An argument the benchmark library does not recognize ends the run with status 1 before any
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
