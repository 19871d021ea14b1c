// A backup run of the zip component against the peers on the same generated folder of 200 MB of mixed data
// (text, bytes that do not shrink, many small files): plain against Info-ZIP's `zip -6 -r`, AES-256 against
// `7zz a -tzip -mem=AES256 -mx=6`. Ours includes the read-back of the archive before it takes its name.

#include "platform/os/executable_lookup.h"
#include "platform/os/process.h"
#include "platform/zip/zip_wrapper.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kPassword = "Bordro-2024 gizli";

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "tavlo-bench-zip-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        const fs::path year = fs::path(pattern) / "ABC" / "FENTAL" / "2024";
        std::mt19937 random(2024);
        for (int i = 0; i < 50; ++i)
            WriteFile(year / ("PERSONEL" + std::to_string(i) + ".DAT"), Text(2u << 20, random));
        for (int i = 0; i < 30; ++i)
            WriteFile(year / "Belgeler" / ("tarama" + std::to_string(i) + ".jpg"), Noise(2u << 20, random));
        for (int i = 0; i < 2000; ++i) {
            const std::size_t size = 1000 + random() % 39000;
            WriteFile(year / "Fişler" / (std::to_string(i) + ".txt"),
                      i % 4 == 0 ? Noise(size, random) : Text(size, random));
        }
        return fs::path(pattern);
    }();
    return root;
}

fs::path Archive() {
    return Folder() / "yedek.zip";
}

void Ours(benchmark::State& state, const char* password) {
    const std::string year = (Folder() / "ABC" / "FENTAL" / "2024").string();
    for (auto _ : state) {
        fs::remove(Archive());
        platform::zip::ZipWrapper zip;
        zip.SetEntryPrefix("ABC/FENTAL/2024/");
        if (password != nullptr)
            zip.SetPassword(password);
        if (zip.Zip(Archive().string(), year) != platform::zip::kZipOk)
            state.SkipWithError(zip.LastError().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (200 << 20));
}

void Peer(benchmark::State& state, const char* tool, std::vector<std::string> args) {
    const auto program = platform::os::FindInSearchPath(tool);
    if (!program) {
        state.SkipWithError("the peer is not installed");
        return;
    }
    args.push_back(Archive().string());
    args.push_back("ABC");
    const auto cwd = fs::current_path();
    fs::current_path(Folder());
    for (auto _ : state) {
        fs::remove(Archive());
        const auto run = platform::os::StartResolved(*program, args, true);
        if (!run.started || run.exitCode != 0)
            state.SkipWithError("the peer failed");
    }
    fs::current_path(cwd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (200 << 20));
}

void BM_OursPlain(benchmark::State& state) {
    Ours(state, nullptr);
}
void BM_InfoZip(benchmark::State& state) {
    Peer(state, "zip", {"-6", "-r", "-q"});
}
void BM_OursAes256(benchmark::State& state) {
    Ours(state, kPassword);
}
void BM_SevenZipAes256(benchmark::State& state) {
    Peer(state, "7zz", {"a", "-tzip", "-mem=AES256", "-mx=6", std::string("-p") + kPassword, "-bd", "-bso0"});
}

BENCHMARK(BM_OursPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InfoZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OursAes256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SevenZipAes256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fs::remove_all(Folder());
    return 0;
}
