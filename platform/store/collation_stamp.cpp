#include "platform/store/collation_stamp.h"

#include "platform/text/locale.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::store {

namespace {

// Every character a key of this program can meet in practice: printable ASCII and the Turkish letters.
std::vector<std::string> SampleCharacters() {
    std::vector<std::string> out;
    for (char ch = 0x20; ch < 0x7F; ++ch) {
        out.emplace_back(1, ch);
    }
    for (std::string_view letter : {"Ç", "ç", "Ğ", "ğ", "İ", "ı", "Ö", "ö", "Ş", "ş", "Ü", "ü"}) {
        out.emplace_back(letter);
    }
    return out;
}

using CompareFunction = int (*)(std::string_view, std::string_view);

// The sample sorted under one comparison, with a mark for each place where a character ties with the one
// before it.
struct SampleOrder {
    std::vector<std::size_t> order;
    std::vector<bool> tiesWithPrevious;

    void Build(const std::vector<std::string>& sample, CompareFunction compare) {
        order.resize(sample.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return compare(sample[a], sample[b]) < 0; });
        tiesWithPrevious.assign(order.size(), false);
        for (std::size_t i = 1; i < order.size(); ++i) {
            tiesWithPrevious[i] = compare(sample[order[i - 1]], sample[order[i]]) == 0;
        }
    }

    // Neighbours that still compare as they did mean, by transitivity, the same order with the same ties:
    // a check of n comparisons instead of a sort.
    bool StillHolds(const std::vector<std::string>& sample, CompareFunction compare) const {
        for (std::size_t i = 1; i < order.size(); ++i) {
            int result = compare(sample[order[i - 1]], sample[order[i]]);
            if (result > 0 || (result == 0) != tiesWithPrevious[i]) {
                return false;
            }
        }
        return !order.empty();
    }

    void Hash(std::uint32_t& hash) const {
        auto mix = [&hash](std::uint32_t value) { hash = (hash ^ value) * 16777619u; };
        for (std::size_t i = 0; i < order.size(); ++i) {
            mix(static_cast<std::uint32_t>(order[i]));
            mix(tiesWithPrevious[i] ? 1u : 2u);
        }
    }
};

int CaseCompare(std::string_view a, std::string_view b) {
    return platform::text::Compare(a, b);
}
int NoCaseCompare(std::string_view a, std::string_view b) {
    return platform::text::CompareNoCase(a, b);
}

} // namespace

std::int32_t CollationStamp() {
    static const std::vector<std::string> sample = SampleCharacters();
    static std::mutex lock;
    static SampleOrder caseOrder, noCaseOrder;
    static std::int32_t stamp = 0;
    std::lock_guard guard(lock);
    if (stamp != 0 && caseOrder.StillHolds(sample, CaseCompare) && noCaseOrder.StillHolds(sample, NoCaseCompare)) {
        return stamp;
    }
    caseOrder.Build(sample, CaseCompare);
    noCaseOrder.Build(sample, NoCaseCompare);
    std::uint32_t hash = 2166136261u;
    caseOrder.Hash(hash);
    noCaseOrder.Hash(hash);
    stamp = static_cast<std::int32_t>(hash & 0x7FFFFFFF);
    stamp = stamp == 0 ? 1 : stamp;
    return stamp;
}

} // namespace platform::store
