#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform::zip {

// What a zip run has to show since the last look: the two progress values (the file being written and the
// whole run, 0 to 100), the name of the file being written and the names of the files added meanwhile.
struct ZipProgressReport {
    int filePercent = 0;
    int totalPercent = 0;
    std::string currentName;
    std::vector<std::string> addedNames;
};

// Where the run's progress is shown. Called on the thread that called ZipWrapper::Zip, never on the run's
// own threads, so a window can take it directly.
class ZipProgressView {
public:
    virtual void ShowZipProgress(const ZipProgressReport& report) = 0;

protected:
    virtual ~ZipProgressView() = default;
};

// The run's progress as its threads report it and the showing thread takes it.
class RunProgress {
public:
    explicit RunProgress(std::uint64_t totalBytes) : total_(totalBytes) {}

    void BeginEntry(const std::string& name, std::uint64_t size);
    // done bytes of the current entry's size are written.
    void EntryDone(std::uint64_t done);
    // The names added since the last call and the values now.
    ZipProgressReport Take();

private:
    std::mutex mutex_;
    const std::uint64_t total_;
    std::uint64_t finished_ = 0; // bytes of the entries before the current one
    std::uint64_t entrySize_ = 0;
    std::uint64_t entryDone_ = 0;
    std::string current_;
    std::vector<std::string> added_;
};

} // namespace platform::zip
