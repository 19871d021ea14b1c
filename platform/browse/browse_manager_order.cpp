// Orders of a list given as text (a header sort's), and the fields behind its columns.
#include <algorithm>

#include "platform/browse/browse_manager.h"
#include "platform/browse/browse_manager_state.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

// Only spaces are trimmed, at both ends; tabs and other blanks stay.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// "PRM:DEGER" names the field "DEGER" of its file.
std::string FieldName(std::string_view name) {
    // Text after the first colon only; a name without a colon is kept whole.
    const std::size_t colon = name.find(':');
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

} // namespace

void BrowseManager::SwapSortOrder(std::string_view orderText) {
    std::vector<platform::store::KeyComponent> components;
    // Range fields lead in ascending order, so the swapped order still limits rows to the parent's
    // value.
    for (const auto& range : impl_->ranges) {
        components.push_back(platform::store::Asc(FieldName(range.field))); // the range keeps leading
    }
    bool caseSensitive = true;
    std::size_t start = 0;
    // <= lets the part after the last comma be read; the loop ends when start passes the text's
    // end.
    while (start <= orderText.size()) {
        const std::size_t comma = std::min(orderText.find(',', start), orderText.size());
        std::string_view part = Trimmed(orderText.substr(start, comma - start));
        start = comma + 1;
        bool descending = false;
        if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
            descending = part.front() == '-';
            part.remove_prefix(1);
        }
        // A size above 7 needs at least one character inside UPPER( ); one such part makes the
        // whole order case-insensitive.
        if (part.size() > 7 && SameName(part.substr(0, 6), "UPPER(") && part.back() == ')') {
            caseSensitive = false;
            part = part.substr(6, part.size() - 7);
        }
        if (!part.empty()) {
            components.push_back(platform::store::KeyComponent{FieldName(Trimmed(part)), descending});
        }
    }
    // Example: "+,-" gives only range components, so the current order stays.
    if (components.size() == impl_->ranges.size()) {
        return; // nothing to sort by
    }
    impl_->swapped = std::move(components);
    impl_->swappedCaseSensitive = caseSensitive;
    // The stamp bump makes RefillQueue restart at the first row.
    ++impl_->orderStamp;
    RefillQueue();
}

void BrowseManager::RecallSortOrder() {
    if (impl_->swapped) {
        impl_->swapped.reset();
        // The stamp bump makes the next RefillQueue start from the first row under the key order.
        ++impl_->orderStamp;
    }
}

bool BrowseManager::OrderSwapped() const {
    return impl_->swapped.has_value();
}

void BrowseManager::LocatorFromSortOrder() {
    // Range fields lead every order, so the locator takes the first field after them.
    const std::size_t skip = impl_->ranges.size();
    if (impl_->swapped) {
        if (impl_->swapped->size() > skip) {
            locatorField_ = (*impl_->swapped)[skip].field;
        }
    } else if (order_ >= 1 && file_ != nullptr && file_->Schema() != nullptr) {
        const auto* key = file_->Schema()->FindKey(impl_->keys[std::size_t(order_ - 1)]);
        // A key with no field past the range leaves the locator field as it was.
        if (key != nullptr && key->components.size() > skip) {
            locatorField_ = key->components[skip].field;
        }
    }
    locatorText_.clear();
}

std::string BrowseManager::ColumnField(int column) const {
    int shown = 0;
    for (const auto& field : impl_->fields) {
        // Only shown fields count; column 0 or past the last answers empty.
        if (field.shown && ++shown == column) {
            return field.name;
        }
    }
    return {};
}

} // namespace platform::ui
