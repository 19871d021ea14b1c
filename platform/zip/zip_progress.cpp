/*
 * Keeps a run's byte counts under a mutex, so writing threads report and the showing thread reads
 * concurrently. BeginEntry adds the previous entry's full size to finished_, however far EntryDone
 * got; Take computes both percentages and hands over the names added since the last call.
 */
#include "platform/zip/zip_progress.h"

#include <algorithm>

namespace platform::zip {

namespace {

int Percent(std::uint64_t part, std::uint64_t whole) {
    // An empty whole counts as done, and part is capped at whole: 150 of 100 gives 100, 1 of 3
    // gives 33.
    return whole == 0 ? 100 : static_cast<int>(std::min<std::uint64_t>(part, whole) * 100 / whole);
}

} // namespace

void RunProgress::BeginEntry(const std::string& name, std::uint64_t size) {
    std::lock_guard lock(mutex_);
    finished_ += entrySize_;
    entrySize_ = size;
    entryDone_ = 0;
    current_ = name;
    added_.push_back(name);
}

void RunProgress::EntryDone(std::uint64_t done) {
    std::lock_guard lock(mutex_);
    entryDone_ = std::min(done, entrySize_);
}

ZipProgressReport RunProgress::Take() {
    std::lock_guard lock(mutex_);
    ZipProgressReport report;
    // Before the first entry begins, both percentages stay 0.
    if (!current_.empty()) {
        report.filePercent = Percent(entryDone_, entrySize_);
        report.totalPercent = Percent(finished_ + entryDone_, total_);
    }
    report.currentName = current_;
    // The swap empties added_, so each name is reported once.
    report.addedNames.swap(added_);
    return report;
}

} // namespace platform::zip
