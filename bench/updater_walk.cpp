// The update walk over a listing where nothing changed: every entry is a registered file whose local copy
// is up to date, so the walk looks each one up and downloads nothing. Timed for growing listings, so that
// the report shows whether it stays linear; a 5,000-entry listing should take well under 2 s.

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "core_data_bench_folder.h"
#include "data_bench_run.h"
#include "platform/net/net_ftp_client.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/text/locale.h"
#include "platform/ui/window_controller.h"
#include "updater/update_walk.h"
#include "updater/updater_window_spec.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr std::int32_t kDay = 81000;
constexpr std::int32_t kTime = 4320001;

std::string NameOf(std::int64_t i) {
    return "MODUL" + std::to_string(i) + ".DLL";
}

// N local files of 16 bytes, each registered with the date, time and size the listing gives.
void MakeUpToDateFolder(const std::string& root, std::int64_t count) {
    std::filesystem::create_directories(std::filesystem::path(root) / "OrvakUpdate" / "Archive");
    for (std::int64_t i = 0; i < count; ++i) {
        std::ofstream(std::filesystem::path(root) / NameOf(i)) << "0123456789abcdef";
    }
    Relate_Update->OpenFiles(0);
    for (std::int64_t i = 0; i < count; ++i) {
        UpdateRecord() = Update{NameOf(i), kDay, kTime, 16};
        Access_Update->TryAdd();
    }
    Relate_Update->CloseFiles(0);
}

void BM_WalkUnchangedListing(benchmark::State& state) {
    BenchFolder folder;
    const std::string previous = std::filesystem::current_path().string();
    if (::chdir(folder.path().c_str()) != 0) {
        state.SkipWithError("cannot enter the folder");
        return;
    }
    MakeUpToDateFolder(folder.path(), state.range(0));
    platform::ui::WindowController window(updater::UpdaterWindowSpec());
    platform::net::NetFTPClientControl ftp;
    Relate_Update->OpenFiles(0);
    for (auto _ : state) {
        state.PauseTiming();
        updater::UpdaterRun run;
        run.settings.PACTION = "get";
        run.settings.PLOCALFILENAME = folder.path();
        run.UpdateFolderName = "OrvakUpdate";
        // The "/_Prg" pass: each entry must meet its local file, then the register, then the local size.
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            ftp.DIRLISTINGQ.push_back({NameOf(i), kDay, kTime, 16, 0, {}});
        }
        // The walk's last step changes to the next folder; an unconnected client only queues it.
        updater::UpdateWalk walk(run, window, ftp);
        state.ResumeTiming();
        walk.PrepareListing();
        if (run.DownloadStarted != 0 || run.ListingCount != state.range(0)) {
            state.SkipWithError("the walk fetched a file that is up to date");
        }
        ftp.Kill();
    }
    Relate_Update->CloseFiles(0);
    state.SetComplexityN(state.range(0));
    if (::chdir(previous.c_str()) != 0) {
        state.SkipWithError("cannot leave the folder");
    }
}
BENCHMARK(BM_WalkUnchangedListing)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    return RunDataBenchmarks(argc, argv);
}
