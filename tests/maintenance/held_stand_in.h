#pragma once

#include "support/temp_folder.h"

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

// Keeps the stand-in programs started from now on running until the test has looked at its windows while
// one runs: once the stand-in has recorded its start, whileRunning is called once and the program released.
// A stand-in that had to end by its own time limit records "timeout" instead of "released".
class HeldStandIn {
public:
    HeldStandIn(const std::filesystem::path& programFolder, std::function<void()> whileRunning)
        : record_(programFolder / "stand-in.txt"), release_(programFolder / "stand-in-release"),
          whileRunning_(std::move(whileRunning)) {
        hold_.emplace("TAVLO_STAND_IN_HOLD", release_.c_str());
        QObject::connect(&watch_, &QTimer::timeout, [this] { Poll(); });
        watch_.start(10);
    }

    bool Released() const { return tavlo::test::ReadText(record_).find("released") != std::string::npos; }

private:
    void Poll() {
        if (!std::filesystem::exists(record_)) {
            return;
        }
        watch_.stop();
        whileRunning_();
        std::ofstream(release_) << "bitti";
    }

    std::filesystem::path record_;
    std::filesystem::path release_;
    std::function<void()> whileRunning_;
    std::optional<tavlo::test::EnvironmentChange> hold_;
    QTimer watch_;
};
