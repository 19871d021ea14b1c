#pragma once

#include <string>
#include <string_view>

#include "platform/ui/window_controller.h"

namespace platform::ui {

// Fits a list column to its widest shown text when the user double-clicks the column's right edge in the
// header (the zone where the column is resized).
class ColumnAutoSizer : public EventTaker {
public:
    ColumnAutoSizer() = default;
    ColumnAutoSizer(const ColumnAutoSizer&) = delete;
    ColumnAutoSizer& operator=(const ColumnAutoSizer&) = delete;
    ~ColumnAutoSizer() { Kill(); }
    void Init(WindowController& window, std::string_view listControl);
    void Kill();
    // Takes the ColumnEdge event of its list: fits that column and answers true.
    bool TakeEvent(const Event& event) override;
    void OnWindowDestroyed() override { window_ = nullptr; }
    // The width that fits column (1-based) of the shown rows and the header.
    int FittingWidth(int column) const;

private:
    WindowController* window_ = nullptr;
    std::string list_;
};

} // namespace platform::ui
