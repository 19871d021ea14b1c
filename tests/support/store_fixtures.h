#pragma once

// Fixtures for tests that open record files: a temporary folder, and an error manager whose messages and
// program ends are recorded instead of shown and performed.

#include "platform/store/error_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tavlo::test {

class StoreTempFolder {
public:
    StoreTempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("tavlo-store-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~StoreTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    StoreTempFolder(const StoreTempFolder&) = delete;
    StoreTempFolder& operator=(const StoreTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Installs itself on an error manager for its lifetime: every message is kept, every program end counted,
// and the presenter answers the first button offered.
class RecordingErrors {
public:
    explicit RecordingErrors(platform::store::ErrorManager& errors) : errors_(errors) {
        errors_.SetPresenter([this](const platform::store::Message& message) {
            messages.push_back(message);
            return message.buttons.empty() ? platform::store::Button::Ok : message.buttons.front();
        });
        errors_.SetTerminator([this](int status) { endings.push_back(status); });
    }
    ~RecordingErrors() {
        errors_.SetPresenter({});
        errors_.SetTerminator({});
    }
    RecordingErrors(const RecordingErrors&) = delete;
    RecordingErrors& operator=(const RecordingErrors&) = delete;

    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (const auto& message : messages) {
            out.push_back(message.title);
        }
        return out;
    }

    std::vector<platform::store::Message> messages;
    std::vector<int> endings;

private:
    platform::store::ErrorManager& errors_;
};

} // namespace tavlo::test
