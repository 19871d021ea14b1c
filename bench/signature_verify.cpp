// The signature check of a 50 MB signed program, side by side with osslsigncode's verify of the same file under
// the same root: each as a whole process (time and peak resident memory, from wait4), and ours in process.
//   bench_signature                                  (TAVLO_BENCH_OTHER_SIGNATURE_TOOL=<another build's
//                                                     bench_signature_tool> adds that build beside ours)

#include "platform/signature/signature.h"
#include "support/signature_fixtures.h"
#include "support/signature_pe_writer.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavlo::test::SignedFiles;

constexpr std::uint32_t kCodeBytes = 50u << 20;
constexpr std::size_t kSectionTable = 0x138;
constexpr std::size_t kOptionalHeader = 0x58;

// The minimal PE32 with its one section grown to 50 MiB of varied bytes, signed by the test leaf.
const fs::path& LargeSignedPe() {
    static tavlo::test::TempFolder folder("tavlo-bench-signature");
    static const fs::path signedPe = [] {
        std::vector<std::uint8_t> pe = tavlo::test::MinimalPe(false);
        const std::size_t code = tavlo::test::kMinimalPeCodeOffset;
        pe.resize(code + kCodeBytes);
        std::uint32_t state = 2463534242u;
        for (std::size_t i = code; i < pe.size(); ++i) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            pe[i] = static_cast<std::uint8_t>(state);
        }
        tavlo::test::PutU32(pe, kSectionTable + 8, kCodeBytes);             // virtual size
        tavlo::test::PutU32(pe, kSectionTable + 16, kCodeBytes);            // size of raw data
        tavlo::test::PutU32(pe, kOptionalHeader + 56, 0x1000 + kCodeBytes); // size of image
        const fs::path in = folder.path() / "large.exe";
        tavlo::test::WriteBytes(in, pe);
        const fs::path out = folder.path() / "large-signed.exe";
        tavlo::test::SignPe(SignedFiles().File("leaf.pem"), SignedFiles().File("leaf.key"), in, out);
        return out;
    }();
    return signedPe;
}

struct Run {
    int status = -1;
    long peakKib = 0;
};

// With fork, not vfork: a vfork child's peak memory is its parent's peak, while a forked child starts from
// what the parent holds at that moment (the floor that /bin/true shows).
Run RunProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Run run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    struct rusage usage {};
    int status = 0;
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.peakKib = usage.ru_maxrss;
    return run;
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& argv) {
    Run run;
    for (auto _ : state) {
        run = RunProcess(argv);
        if (run.status != 0) {
            state.SkipWithError("the file did not verify");
            return;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(run.peakKib) / 1024.0;
}

void OurVerifyProcess(benchmark::State& state) {
    TimeProcess(state, {TAVLO_SIGNATURE_TOOL, SignedFiles().trustedRoots.string(), LargeSignedPe().string()});
}

void OsslsigncodeVerifyProcess(benchmark::State& state) {
    TimeProcess(state, {"osslsigncode", "verify", "-CAfile", SignedFiles().trustedRoots.string(), "-in",
                        LargeSignedPe().string()});
}

// Another build of the tool (TAVLO_BENCH_OTHER_SIGNATURE_TOOL), say of an earlier version, beside this one.
void OtherVerifyProcess(benchmark::State& state) {
    const char* other = std::getenv("TAVLO_BENCH_OTHER_SIGNATURE_TOOL");
    if (!other || !*other) {
        state.SkipWithError("TAVLO_BENCH_OTHER_SIGNATURE_TOOL is not set");
        return;
    }
    TimeProcess(state, {other, SignedFiles().trustedRoots.string(), LargeSignedPe().string()});
}

void EmptyProcess(benchmark::State& state) {
    TimeProcess(state, {"true"});
}

void OurVerifyInProcess(benchmark::State& state) {
    platform::signature::SetTrustedRoots(SignedFiles().trustedRoots.string());
    const std::string file = LargeSignedPe().string();
    for (auto _ : state) {
        char buffer[1024] = "";
        if (platform::signature::VerifySignature(file.c_str(), buffer, sizeof buffer) != 0) {
            state.SkipWithError(buffer);
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(LargeSignedPe())));
}

BENCHMARK(OurVerifyProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(OsslsigncodeVerifyProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(OtherVerifyProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(EmptyProcess)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
BENCHMARK(OurVerifyInProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
