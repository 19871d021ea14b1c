/*
 * Turns header clicks on one list control into a sort order. Click updates the list of sorted
 * columns, ShowSigns marks their headers, and OrderText builds the text that ApplySort hands to
 * the BrowseManager. The headers' own texts are captured the first time signs are shown. ClearSort
 * writes them back, and Kill runs it before detaching from the window.
 */
#include "platform/browse/sort_header.h"

#include <algorithm>

#include "platform/browse/browse_manager.h"
#include "platform/store/file_manager.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {

SortHeader::~SortHeader() {
    Kill();
}

void SortHeader::Init(WindowController& window, std::string_view listControl, BrowseManager& browse) {
    Kill();
    window_ = &window;
    browse_ = &browse;
    list_ = std::string(listControl);
    window.AddTaker(this);
}

void SortHeader::Kill() {
    if (window_ != nullptr) {
        ClearSort();
        window_->RemoveTaker(this);
        window_ = nullptr;
    }
}

void SortHeader::ApplySort(const std::string& orderText) {
    // An empty text brings back the list's own order instead of swapping one in.
    if (orderText.empty()) {
        browse_->RecallSortOrder();
        browse_->ApplySortOrder(true);
        return;
    }
    browse_->SwapSortOrder(orderText);
    browse_->LocatorFromSortOrder();
}

void SortHeader::ClearSort() {
    BrowseList* list = browse_ == nullptr ? nullptr : browse_->List();
    // Restores only the columns ShowSigns captured. Clearing ownTexts_ makes the next ShowSigns
    // capture them again.
    for (std::size_t i = 0; list != nullptr && i < ownTexts_.size(); ++i) {
        list->SetHeaderText(int(i) + 1, ownTexts_[i]);
    }
    sorted_.clear();
    ownTexts_.clear();
}

// Text fields sort without regard to case, as the users read them.
std::string SortHeader::OrderText() const {
    std::string text;
    const auto* schema = browse_ != nullptr && browse_->File() != nullptr ? browse_->File()->Schema() : nullptr;
    for (const Sorted& sorted : sorted_) {
        const std::string field = browse_->ColumnField(sorted.column);
        const std::size_t colon = field.find(':');
        // A qualified name such as "PRM:DEGER" is looked up by the part after the colon. A field
        // that is not found is treated as text and wrapped in UPPER.
        const auto* binding = schema == nullptr
                                  ? nullptr
                                  : schema->FindField(colon == std::string::npos ? field : field.substr(colon + 1));
        const bool upper = binding == nullptr || binding->IsText();
        if (!text.empty()) {
            text += ",";
        }
        // Example: a number field "PRM:DEGER" sorted descending, then a text field "PRM:ACIKLAMA"
        // ascending, gives "-PRM:DEGER,+UPPER(PRM:ACIKLAMA)".
        text += sorted.descending ? "-" : "+";
        text += upper ? "UPPER(" + field + ")" : field;
    }
    return text;
}

void SortHeader::Click(int column, int modifiers) {
    if ((modifiers & kShift) != 0) {
        ClearSort();
        ApplySort({});
        return;
    }
    auto found = std::find_if(sorted_.begin(), sorted_.end(), [column](const Sorted& s) { return s.column == column; });
    // Example: with sorted_ holding column 2 ascending, Ctrl on column 3 gives 2 and 3 ascending.
    // A plain click on 2 then resets to 2 alone, since a plain click reverses only a sole sorted
    // column.
    if ((modifiers & kCtrl) != 0) {
        if (found != sorted_.end()) {
            found->descending = !found->descending;
        } else {
            sorted_.push_back(Sorted{column, false});
        }
    } else if (sorted_.size() == 1 && found != sorted_.end()) {
        found->descending = !found->descending;
    } else {
        sorted_ = {Sorted{column, false}};
    }
    ShowSigns();
    ApplySort(OrderText());
}

void SortHeader::ShowSigns() {
    BrowseList* list = browse_->List();
    if (list == nullptr) {
        return;
    }
    if (ownTexts_.empty()) {
        // Captured once, before any sign is added, so the texts kept are the headers without
        // brackets.
        for (int column = 1; column <= list->ColumnCount(); ++column) {
            ownTexts_.push_back(list->HeaderText(column));
        }
    }
    // Every header is reset first, so a column dropped from the sort loses its sign.
    for (std::size_t i = 0; i < ownTexts_.size(); ++i) {
        list->SetHeaderText(int(i) + 1, ownTexts_[i]);
    }
    for (std::size_t place = 0; place < sorted_.size(); ++place) {
        const Sorted& sorted = sorted_[place];
        // Columns outside the captured headers get no sign but still take part in the order.
        if (sorted.column < 1 || sorted.column > int(ownTexts_.size())) {
            continue;
        }
        std::string sign = sorted.descending ? "-" : "+";
        if (sorted_.size() > 1) {
            sign += std::to_string(place + 1);
        }
        list->SetHeaderText(sorted.column, ownTexts_[std::size_t(sorted.column - 1)] + "[" + sign + "]");
    }
}

bool SortHeader::TakeEvent(const Event& event) {
    if (event.kind != EventKind::HeaderClick || browse_ == nullptr || !SameName(event.control, list_)) {
        return false;
    }
    // The event's key carries the modifier flags that Click tests.
    Click(event.column, event.key);
    return true;
}

} // namespace platform::ui
