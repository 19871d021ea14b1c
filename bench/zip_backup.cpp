// A backup run of the zip component against the peers on the same generated folders: 200 MB of mixed data
// (text, bytes that do not shrink, many small files) and 30,000 tiny files. Plain against Info-ZIP's
// `zip -6 -r`, AES-256 against `7zz a -tzip -mem=AES256 -mx=6`. Ours includes the read-back of the archive
// before it takes its name. peak_rss_MB is the largest resident size the process (ours) or a peer's process
// has had so far: run one benchmark at a time (--benchmark_filter) to read it for that one.

#include "platform/os/executable_lookup.h"
#include "platform/os/process.h"
#include "platform/zip/zip_wrapper.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// The one password used by both our AES-256 runs and the 7zz argument list, so both sides encrypt
// under the same password.
const char* const kPassword = "Bordro-2024 gizli";

// Makes any missing parent folders first, so callers can name files deep below the year folder.
// The temporary stream is flushed and closed at the end of the statement.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends randomly picked words, CRLF line ends among them, until the text reaches at least size
// bytes, then cuts it to exactly size. The longest word is well under 16 bytes, so the reserve
// covers the last word's overshoot. Each pick advances the shared generator, so the contents
// depend on the order of the calls.
std::string Text(std::size_t size, std::mt19937& random) {
    static const char* const words[] = {"bordro ", "maaş ",     "SGK ",  "prim ", "çalışan ", "gün ",
                                        "tutar ",  "1.234,56 ", "2024 ", "Ocak ", "\r\n",     "toplam "};
    std::string text;
    text.reserve(size + 16);
    while (text.size() < size)
        text += words[random() % 12];
    text.resize(size);
    return text;
}

// Fills the buffer with raw 32-bit outputs of the generator, four bytes at a time. The four spare
// bytes let the last copy write a whole word. For example, size 10 writes at 0, 4 and 8 into a
// 14-byte buffer, and the resize then trims it to 10.
std::string Noise(std::size_t size, std::mt19937& random) {
    std::string bytes(size + 4, '\0');
    for (std::size_t i = 0; i < size; i += 4) {
        const auto word = static_cast<std::uint32_t>(random());
        std::memcpy(bytes.data() + i, &word, 4);
    }
    bytes.resize(size);
    return bytes;
}

// 100 MB of text in 50 files, 60 MB of noise in 30 files, 40 MB in 2,000 small files of text and noise.
const fs::path& Folder() {
    // A function-local static, so the tree is generated once, on the first call, which comes
    // before any timed loop. Every big-folder benchmark then zips the same files.
    static const fs::path root = [] {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable
        // string. No benchmark can run without the folder, so a failure aborts.
        std::string pattern = (fs::temp_directory_path() / "tavlo-bench-zip-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        // The data sits under ABC/FENTAL/2024 so that ours, which zips the year folder with an
        // entry prefix, and the peers, which zip "ABC" from the root, store the same entry paths.
        const fs::path year = fs::path(pattern) / "ABC" / "FENTAL" / "2024";
        // A fixed seed makes every run generate identical contents, so the numbers compare across
        // runs.
        std::mt19937 random(2024);
        for (int i = 0; i < 50; ++i)
            WriteFile(year / ("PERSONEL" + std::to_string(i) + ".DAT"), Text(2u << 20, random));
        for (int i = 0; i < 30; ++i)
            WriteFile(year / "Belgeler" / ("tarama" + std::to_string(i) + ".jpg"), Noise(2u << 20, random));
        for (int i = 0; i < 2000; ++i) {
            // Sizes run from 1,000 to 38,999 bytes, about 20,000 on average, so the 2,000 files
            // come to about 40 MB; every fourth file is noise.
            const std::size_t size = 1000 + random() % 39000;
            WriteFile(year / "Fişler" / (std::to_string(i) + ".txt"),
                      i % 4 == 0 ? Noise(size, random) : Text(size, random));
        }
        // Returns the temporary root rather than the year folder, because the archive is written
        // there, beside ABC.
        return fs::path(pattern);
    }();
    return root;
}

// 30,000 files of 20 to 400 bytes of text in 30 folders of 1,000: what a module that keeps one small file per
// record leaves in a year folder.
const fs::path& SmallFolder() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "tavlo-bench-zip-small-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        const fs::path year = fs::path(pattern) / "ABC" / "FENTAL" / "2024";
        // A different seed, so the small folder's contents do not repeat the big folder's
        // sequence.
        std::mt19937 random(2025);
        for (int folder = 0; folder < 30; ++folder) {
            for (int i = 0; i < 1000; ++i)
                WriteFile(year / ("Kayit" + std::to_string(folder)) / (std::to_string(i) + ".rec"),
                          Text(20 + random() % 381, random));
        }
        return fs::path(pattern);
    }();
    return root;
}

// A nominal size: 30,000 files at the mean record size of 20 + 380 / 2 = 210 bytes, not a measured
// total.
constexpr std::int64_t kSmallBytes = 30000 * 210;

// ru_maxrss is taken as kilobytes and divided into MB. It is a high-water mark over the whole
// process lifetime, which is why only one benchmark per run gives a clean figure.
void PeakMemory(benchmark::State& state, int who) {
    rusage usage{};
    getrusage(who, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Ours(benchmark::State& state, const fs::path& root, const char* password, std::int64_t bytes) {
    const std::string year = (root / "ABC" / "FENTAL" / "2024").string();
    const fs::path archive = root / "yedek.zip";
    for (auto _ : state) {
        // Removing the old archive makes each iteration write a new archive rather than update the
        // existing one.
        fs::remove(archive);
        platform::zip::ZipWrapper zip;
        // The prefix gives the entries the same ABC/FENTAL/2024/ paths that the peers store.
        zip.SetEntryPrefix("ABC/FENTAL/2024/");
        // With a null password the archive stays unencrypted; these are the plain benchmarks.
        if (password != nullptr)
            zip.SetPassword(password);
        if (zip.Zip(archive.string(), year) != platform::zip::kZipOk)
            state.SkipWithError(zip.LastError().c_str());
    }
    // Throughput is iterations times nominal bytes. For example, 3 × 200 MiB gives 600 MiB over
    // the measured real time.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    PeakMemory(state, RUSAGE_SELF);
}

void Ours(benchmark::State& state, const char* password) {
    // 200 << 20 = 209,715,200 bytes, the nominal size of the big folder.
    Ours(state, Folder(), password, 200 << 20);
}

void Peer(benchmark::State& state, const fs::path& root, const char* tool, std::vector<std::string> args,
          std::int64_t bytes) {
    // When the tool is not on the search path, the benchmark is skipped rather than the whole run
    // failing.
    const auto program = platform::os::FindInSearchPath(tool);
    if (!program) {
        state.SkipWithError("the peer is not installed");
        return;
    }
    const fs::path archive = root / "yedek.zip";
    // The archive path comes first and the relative "ABC" last, so the peers store paths relative
    // to root.
    args.push_back(archive.string());
    args.push_back("ABC");
    // The current folder belongs to the whole process, so it is saved here and restored after the
    // loop.
    const auto cwd = fs::current_path();
    fs::current_path(root);
    for (auto _ : state) {
        fs::remove(archive);
        const auto run = platform::os::StartResolved(*program, args, true);
        // A peer that fails to start, or exits with a nonzero code, marks the benchmark as failed.
        if (!run.started || run.exitCode != 0)
            state.SkipWithError("the peer failed");
    }
    fs::current_path(cwd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    // RUSAGE_CHILDREN reports the largest resident size among the child processes that have been
    // waited for, not this process's own.
    PeakMemory(state, RUSAGE_CHILDREN);
}

void Peer(benchmark::State& state, const char* tool, std::vector<std::string> args) {
    Peer(state, Folder(), tool, std::move(args), 200 << 20);
}

// Compression level 6, recursion into folders, and no progress output.
const std::vector<std::string> kInfoZip = {"-6", "-r", "-q"};
// 7zz takes the password glued to -p. -bd and -bso0 silence progress and standard output.
const std::vector<std::string> kSevenZip = {"a",   "-tzip", "-mem=AES256", "-mx=6", std::string("-p") + kPassword,
                                            "-bd", "-bso0"};

void BM_OursPlain(benchmark::State& state) {
    Ours(state, nullptr);
}
void BM_InfoZip(benchmark::State& state) {
    Peer(state, "zip", kInfoZip);
}
void BM_OursAes256(benchmark::State& state) {
    Ours(state, kPassword);
}
void BM_SevenZipAes256(benchmark::State& state) {
    Peer(state, "7zz", kSevenZip);
}
void BM_SmallFilesOursPlain(benchmark::State& state) {
    Ours(state, SmallFolder(), nullptr, kSmallBytes);
}
void BM_SmallFilesInfoZip(benchmark::State& state) {
    Peer(state, SmallFolder(), "zip", kInfoZip, kSmallBytes);
}
void BM_SmallFilesOursAes256(benchmark::State& state) {
    Ours(state, SmallFolder(), kPassword, kSmallBytes);
}
void BM_SmallFilesSevenZipAes256(benchmark::State& state) {
    Peer(state, SmallFolder(), "7zz", kSevenZip, kSmallBytes);
}

// Three iterations each, reported in milliseconds of wall time. The peers' work runs in other
// processes, so it would not show in this process's CPU time.
BENCHMARK(BM_OursPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InfoZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OursAes256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SevenZipAes256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SmallFilesOursPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SmallFilesInfoZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SmallFilesOursAes256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SmallFilesSevenZipAes256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Removes both generated trees, together with the archives written inside them.
    fs::remove_all(Folder());
    fs::remove_all(SmallFolder());
    return 0;
}
