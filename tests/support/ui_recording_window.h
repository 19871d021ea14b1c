#pragma once

// A window whose overridable operations write what they were given into a log, so a test can see which
// operations ran, in which order, with which events.

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/keys.h"
#include "platform/ui/window_controller.h"
#include "support/ui_window_script.h"

namespace ui_test {

using namespace platform::ui;

inline WindowSpec SmallWindow() {
    WindowSpec spec;
    spec.caption = "Deneme";
    spec.width = 200;
    spec.height = 100;
    spec.font = FontSpec{"DejaVu Sans", 9, 400, kNoColour};
    spec.statusZones = {kVariableWidth, 45, 25};
    spec.controls = {
        {"?BUTTON:OK", ControlKind::Button, 150, 80, 40, 14, "&Tamam"},
        {"?BUTTON:VAZGEC", ControlKind::Button, 100, 80, 40, 14, "&Vazgeç"},
        {"?ENTRY", ControlKind::Entry, 5, 5, 100, 12, ""},
        {"?LIST", ControlKind::List, 5, 20, 90, 55, "Firma Adı"},
    };
    return spec;
}

inline std::string Describe(const Event& event) {
    static const char* const names[] = {"None",         "Accepted",    "Selected",    "NewSelection", "AlertKey",
                                        "ScrollUp",     "ScrollDown",  "PageUp",      "PageDown",     "ScrollTop",
                                        "ScrollBottom", "Locate",      "ColumnEdge",  "OpenWindow",   "CloseWindow",
                                        "Timer",        "HeaderClick", "ListResized", "ThumbMoved"};
    std::string text = names[int(event.kind)];
    if (!event.control.empty()) {
        text += " " + event.control;
    }
    if (event.key != 0) {
        text += " key=" + std::to_string(event.key);
    }
    return text;
}

class RecordingWindow : public WindowController {
public:
    explicit RecordingWindow(const WindowSpec& spec = SmallWindow()) : WindowController(spec) {}

    int setupLevel = kLevelGoOn;
    std::vector<std::string> log;
    // Runs on the window-opened event, inside the loop: the test's steps.
    std::function<void(RecordingWindow&)> onOpen;
    std::function<void(RecordingWindow&, const Event&)> onEvent;
    std::function<int(int, int)> onRunForm;
    std::function<int(RecordingWindow&)> onSetup; // after the base's set-up; its answer is Setup's

    int Setup() override {
        log.push_back("Setup");
        const int level = WindowController::Setup();
        if (level != kLevelGoOn) {
            return level;
        }
        return onSetup ? onSetup(*this) : setupLevel;
    }
    int Shutdown() override {
        log.push_back("Shutdown");
        return WindowController::Shutdown();
    }
    int EventLoop() override {
        log.push_back("EventLoop");
        return WindowController::EventLoop();
    }
    int RunForm(int number, int request) override {
        log.push_back("RunForm " + std::to_string(number) + " " + std::to_string(request));
        return onRunForm ? onRunForm(number, request) : WindowController::RunForm(number, request);
    }
    int OnWindowEvent(const Event& event) override {
        const int level = WindowController::OnWindowEvent(event);
        Note(event);
        if (event.kind == EventKind::OpenWindow && onOpen) {
            onOpen(*this);
        }
        return level;
    }
    int OnFieldEvent(const Event& event) override {
        const int level = WindowController::OnFieldEvent(event);
        Note(event);
        return level;
    }
    int OnAccepted(const Event& event) override {
        log.push_back("OnAccepted " + event.control);
        return WindowController::OnAccepted(event);
    }
    int OnSelected(const Event& event) override {
        log.push_back("OnSelected " + event.control);
        return WindowController::OnSelected(event);
    }

    // Executes the window through the suite's window script (which fails the test when a step did not run
    // or the window would not close) and keeps how many steps ran in stepsRun.
    int RunSteps(std::vector<std::function<void()>> steps, bool closeAfter = true) {
        const tavlo::test::WindowScriptRun run = tavlo::test::RunWindowScript(*this, std::move(steps), closeAfter);
        stepsRun = run.stepsRun;
        if (run.timedOut) {
            log.push_back("timed out");
        }
        return run.response;
    }
    std::size_t stepsRun = 0;

    // Events of the given kind in the log, described.
    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

private:
    void Note(const Event& event) {
        if (event.kind != EventKind::Timer) {
            log.push_back(Describe(event));
        }
        if (onEvent) {
            onEvent(*this, event);
        }
    }
};

} // namespace ui_test
