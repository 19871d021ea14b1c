#pragma once

#include <vector>

#include "platform/ui/events.h"

namespace platform::ui {

class BrowseManager;

// The window's record-navigation toolbar. The windows of the console show no toolbar buttons; the manager
// keeps the list controllers it drives and sends a navigation request to the one whose list has the focus.
class ToolbarManager {
public:
    ToolbarManager() = default;
    ToolbarManager(const ToolbarManager&) = delete;
    ToolbarManager& operator=(const ToolbarManager&) = delete;
    ~ToolbarManager();

    void AddTarget(BrowseManager* target);
    void RemoveTarget(BrowseManager* target);
    // The target whose list has the focus, else the first one; nullptr without targets.
    BrowseManager* ActiveTarget() const;
    // ScrollTop, ScrollBottom, PageUp, PageDown, ScrollUp, ScrollDown to the active target; false without one.
    bool Navigate(EventKind request);

private:
    std::vector<BrowseManager*> targets_;
};

} // namespace platform::ui
