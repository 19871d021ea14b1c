/*
 * Keeps the browse controllers a toolbar drives, each at most once, and sends a navigation request
 * to the one whose list has the focus, or to the first one added when none has. The destructor
 * detaches the manager from each target still listed, so every target still in the list must be
 * alive when the manager ends.
 */
#include "platform/browse/toolbar_manager.h"

#include <algorithm>

#include "platform/browse/browse_manager.h"

namespace platform::ui {

ToolbarManager::~ToolbarManager() {
    for (BrowseManager* target : targets_) {
        target->DetachToolbar(*this);
    }
}

void ToolbarManager::AddTarget(BrowseManager* target) {
    if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) {
        targets_.push_back(target);
    }
}

void ToolbarManager::RemoveTarget(BrowseManager* target) {
    std::erase(targets_, target);
}

BrowseManager* ToolbarManager::ActiveTarget() const {
    for (BrowseManager* target : targets_) {
        if (target->List() != nullptr && target->List()->hasFocus()) {
            return target;
        }
    }
    // No list has the focus: the request still goes to the first target added rather than being
    // dropped.
    return targets_.empty() ? nullptr : targets_.front();
}

bool ToolbarManager::Navigate(EventKind request) {
    BrowseManager* target = ActiveTarget();
    if (target == nullptr) {
        return false;
    }
    target->OnScroll(request);
    return true;
}

} // namespace platform::ui
