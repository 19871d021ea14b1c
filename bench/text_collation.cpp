// The record store compares every key through these collations, so their cost per comparison matters.

#include "platform/text/locale.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Names with Turkish letters, differing early.
std::vector<std::string> FirmNames() {
    const char* stems[] = {"Çağlar İnşaat", "ÖZTÜRK Gıda", "şimşek ticaret", "Uğur Tekstil", "Işık Elektrik"};
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back(std::string(stems[i % 5]) + " " + std::to_string(i % 97) + "   ");
    }
    return names;
}

// Keys as a register holds them: ASCII folder names that share long prefixes and differ late, if at all.
std::vector<std::string> RegisterNames() {
    const char* stems[] = {"FIRMA", "FENTAL", "SUVANI", "20", "Firma"};
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back(std::string(stems[i % 5]) + std::to_string(i % 97));
    }
    return names;
}

template <int (*Cmp)(std::string_view, std::string_view), std::vector<std::string> (*Names)()>
void BM_Collation(benchmark::State& state) {
    platform::text::InstallTurkishLocale();
    const auto names = Names();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Cmp(names[i % names.size()], names[(i * 7 + 3) % names.size()]));
        ++i;
    }
}

BENCHMARK(BM_Collation<platform::text::Compare, FirmNames>)->Name("Compare");
BENCHMARK(BM_Collation<platform::text::CompareNoCase, FirmNames>)->Name("CompareNoCase");
BENCHMARK(BM_Collation<platform::text::Compare, RegisterNames>)->Name("Compare/RegisterKeys");
BENCHMARK(BM_Collation<platform::text::CompareNoCase, RegisterNames>)->Name("CompareNoCase/RegisterKeys");

} // namespace

BENCHMARK_MAIN();
