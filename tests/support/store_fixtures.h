#pragma once

// Fixtures for tests that open record files: the shared temporary folder, and an error manager whose messages and
// program ends are recorded instead of shown and performed.

#include "platform/store/error_manager.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::test {

// Installs itself on an error manager for its lifetime: every message is kept, every program end counted,
// and the presenter answers the first button offered.
class RecordingErrors {
public:
    explicit RecordingErrors(platform::store::ErrorManager& errors) : errors_(errors) {
        errors_.SetPresenter([this](const platform::store::Message& message) {
            messages.push_back(message);
            return message.buttons.empty() ? platform::store::Answer::Ok : message.buttons.front();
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
