// How a list controller takes the events of its list: scrolling, typing for the locator, a new selection, a
// changed size, and the window's SyncRecord and Refresh.
#include "platform/browse/browse_manager.h"
#include "platform/browse/browse_manager_state.h"
#include "platform/browse/toolbar_manager.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {

void BrowseManager::OnScroll(EventKind request) {
    locatorText_.clear(); // a move by other means starts the typing afresh
    const int last = int(queue_.size()) - 1;
    switch (request) {
    case EventKind::ScrollTop:
        selected_ = 0;
        return Load(PageLoad::First);
    case EventKind::ScrollBottom:
        selected_ = PageSize() - 1;
        return Load(PageLoad::Last);
    case EventKind::PageDown:
        return Load(PageLoad::Forward);
    case EventKind::PageUp:
        return Load(PageLoad::Backward);
    case EventKind::ScrollDown:
        if (selected_ < last) {
            return SelectRow(selected_ + 1);
        }
        return Load(PageLoad::RowDown);
    case EventKind::ScrollUp:
        if (selected_ > 0) {
            return SelectRow(selected_ - 1);
        }
        return Load(PageLoad::RowUp);
    default:
        return;
    }
}

// Backspace reaches a type-ahead locator as "\b".
void BrowseManager::Locate(std::string_view typed) {
    if (locatorField_.empty() || typed.empty()) {
        return;
    }
    // A locator on a field of the range has one value on every row: there is nowhere to move.
    for (const auto& range : impl_->ranges) {
        if (SameName(range.field, locatorField_)) {
            return;
        }
    }
    if (locatorKind_ == LocatorKind::Step) {
        if (typed == "\b") {
            return;
        }
        locatorValue_ = platform::text::Upper(platform::text::CutChars(typed, 1));
    } else {
        constexpr std::size_t kMostTyped = 39;
        if (typed == "\b") {
            const std::size_t count = platform::text::CharCount(locatorText_);
            locatorText_ = platform::text::CutChars(locatorText_, count == 0 ? 0 : count - 1);
        } else if (platform::text::CharCount(locatorText_) < kMostTyped) {
            locatorText_ += typed;
        }
        locatorValue_ = locatorText_;
    }
    Load(PageLoad::Locate);
}

bool BrowseManager::TakeEvent(const Event& event) {
    if (list_ == nullptr) {
        return false;
    }
    if (TakeEditEvent(event)) {
        return true; // the edit buttons' presses as well as the list's own keys
    }
    if (!SameName(event.control, listName_)) {
        return false;
    }
    // A move by other means starts the typing afresh; the focus coming back to the list is no move.
    if (event.kind != EventKind::Locate && event.kind != EventKind::Selected) {
        locatorText_.clear();
    }
    switch (event.kind) {
    case EventKind::NewSelection:
        selected_ = list_->CurrentRow();
        FetchSelected();
        return false; // the window sees the new selection too
    case EventKind::ScrollUp:
    case EventKind::ScrollDown:
    case EventKind::PageUp:
    case EventKind::PageDown:
    case EventKind::ScrollTop:
    case EventKind::ScrollBottom:
        OnScroll(event.kind);
        return true;
    case EventKind::Locate:
        Locate(event.text);
        return true;
    case EventKind::ThumbMoved:
        OnThumb(list_->TakeThumbPlace());
        return true;
    case EventKind::ListResized:
        if (!queue_.empty() || impl_->queueStamp == impl_->orderStamp) {
            RefillQueue(); // only a list that was loaded once loads again
        }
        return true;
    default:
        return false;
    }
}

void BrowseManager::OnSyncRecord() {
    FetchSelected();
}

void BrowseManager::OnWindowDestroyed() {
    window_ = nullptr;
    list_ = nullptr; // the list widget goes with its window
}

void BrowseManager::DetachToolbar(const ToolbarManager& toolbar) {
    if (impl_->toolbar == &toolbar) {
        impl_->toolbar = nullptr;
    }
}

void BrowseManager::OnRefresh(bool force) {
    if (force) {
        RefillQueue();
    } else {
        ShowQueue();
    }
}

} // namespace platform::ui
