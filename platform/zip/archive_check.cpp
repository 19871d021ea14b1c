#include "platform/zip/archive_check.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::zip {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

// Reads one entry to its end; the library's checks fail the read or the close.
bool ReadEntry(zip_t* archive, const std::string& name, std::string& error) {
    zip_stat_t st;
    const zip_int64_t found = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
    if (found < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(found), 0, &st) != 0) {
        error = name + ": " + zip_strerror(archive);
        return false;
    }
    const auto index = static_cast<zip_uint64_t>(found);
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        error = std::string(st.name) + ": " + zip_strerror(archive);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    zip_uint64_t total = 0;
    zip_int64_t n = 0;
    while ((n = zip_fread(file, buffer.data(), buffer.size())) > 0)
        total += static_cast<zip_uint64_t>(n);
    if (n < 0)
        error = std::string(st.name) + ": " + zip_file_strerror(file);
    const int closed = zip_fclose(file);
    if (n < 0)
        return false;
    if (closed != 0 || total != st.size) {
        error = std::string(st.name) + ": the entry does not read back whole";
        return false;
    }
    return true;
}

} // namespace

bool VerifyArchive(const std::string& path, const std::vector<std::string>& names, const std::string& password,
                   unsigned threads, std::string& error) {
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    auto check = [&](std::size_t first, std::size_t step) {
        int code = 0;
        ArchiveHandle archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
        std::string why;
        if (!archive) {
            zip_error_t zerror;
            zip_error_init_with_code(&zerror, code);
            why = path + ": " + zip_error_strerror(&zerror);
            zip_error_fini(&zerror);
        } else {
            if (!password.empty())
                zip_set_default_password(archive.get(), password.c_str());
            for (std::size_t k = first; k < names.size() && !failed; k += step) {
                if (!ReadEntry(archive.get(), names[k], why))
                    break;
            }
        }
        if (!why.empty() && !failed.exchange(true)) {
            std::lock_guard lock(errorMutex);
            error = why;
        }
    };
    const std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(threads, names.size()));
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < count; ++t)
        workers.emplace_back(check, t, count);
    check(0, count);
    for (std::thread& worker : workers)
        worker.join();
    return !failed;
}

} // namespace platform::zip
