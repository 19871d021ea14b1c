/*
 * Creates a uniquely named folder under the system temporary directory when built and removes it,
 * with its contents, when destroyed; copies are deleted, so only one object removes the folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A temporary folder for one benchmark's files, removed when the benchmark ends.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the created
        // folder's name.
        std::string pattern = (std::filesystem::temp_directory_path() / "tavlo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
