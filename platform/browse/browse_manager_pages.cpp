// The page loads of BrowseManager: every load starts the store's cursor at a key position and reads at most a
// page, so its cost depends on the page, never on the number of rows in the file.
#include <algorithm>

#include "platform/browse/browse_manager.h"
#include "platform/browse/browse_manager_state.h"

namespace platform::ui {

void BrowseManager::StartRange() {
    auto& cursor = *impl_->cursor;
    if (impl_->swapped) {
        cursor.SetOrderBy(*impl_->swapped, impl_->swappedCaseSensitive);
    } else {
        cursor.SetOrder(impl_->keys[std::size_t(order_ - 1)]);
    }
    cursor.LimitRange(int(impl_->ranges.size()));
    file_->ClearRecord();
    for (const auto& range : impl_->ranges) {
        SetField(*file_, range.field, range.value());
    }
}

std::vector<QueueRow> BrowseManager::Read(bool forward, int count) {
    std::vector<QueueRow> rows;
    auto& cursor = *impl_->cursor;
    while (int(rows.size()) < count && (forward ? cursor.Next() : cursor.Previous()) == platform::store::kNoError) {
        ++rowsRead_;
        QueueRow row;
        FillQueueRow(row);
        rows.push_back(std::move(row));
    }
    if (!forward) {
        std::reverse(rows.begin(), rows.end());
    }
    return rows;
}

std::vector<QueueRow> BrowseManager::ReadAfter(const std::string& position, bool forward, int count) {
    StartRange();
    impl_->cursor->Start();
    if (impl_->cursor->StartAfter(position) != platform::store::kNoError) {
        return {};
    }
    return Read(forward, count);
}

// Where a locator starts looking. In a descending order the rows that begin with the value stand before the
// value itself, so the search starts from the highest text that begins with it: the value followed by the
// character of the highest sort weight.
std::string BrowseManager::LocatorStart() const {
    const std::string_view wanted = std::string_view(locatorField_).substr(locatorField_.find(':') + 1);
    const std::vector<platform::store::KeyComponent>* components = nullptr;
    if (impl_->swapped) {
        components = &*impl_->swapped;
    } else if (const auto* key = file_->Schema()->FindKey(impl_->keys[std::size_t(order_ - 1)])) {
        components = &key->components;
    }
    for (const auto& component : components ? *components : std::vector<platform::store::KeyComponent>{}) {
        const std::string_view field = std::string_view(component.field).substr(component.field.find(':') + 1);
        if (field == wanted && component.descending) {
            std::string start = locatorValue_;
            for (int i = 0; i < 64; ++i) {
                start += "\u00ff";
            }
            return start;
        }
    }
    return locatorValue_;
}

// A page from the first row at or after the key value in the buffer, topped up from before it near the end;
// the row found is selected.
void BrowseManager::StartAtBuffer(int page) {
    impl_->cursor->StartAt();
    std::vector<QueueRow> rows = Read(true, page);
    if (rows.empty()) {
        // Past the last row: show the last page, the place where such a row would stand.
        StartRange();
        impl_->cursor->Start();
        queue_ = Read(false, page);
        selected_ = int(queue_.size()) - 1;
        return;
    }
    std::vector<QueueRow> before;
    if (int(rows.size()) < page) {
        before = ReadAfter(rows.front().position, false, page - int(rows.size()));
    }
    selected_ = int(before.size());
    before.insert(before.end(), rows.begin(), rows.end());
    queue_ = std::move(before);
}

void BrowseManager::LoadPage(PageLoad how) {
    const int page = PageSize();
    if (queue_.empty() && how != PageLoad::Last && how != PageLoad::Locate && how != PageLoad::AtRecord) {
        how = PageLoad::First;
    }
    switch (how) {
    case PageLoad::First:
        StartRange();
        impl_->cursor->Start();
        queue_ = Read(true, page);
        break;
    case PageLoad::Last:
        StartRange();
        impl_->cursor->Start();
        queue_ = Read(false, page);
        break;
    case PageLoad::Forward: {
        std::vector<QueueRow> rows = ReadAfter(queue_.back().position, true, page);
        // A short last page keeps enough of the old rows to stay full.
        const std::size_t keep = std::min(queue_.size(), std::size_t(page) - rows.size());
        std::vector<QueueRow> next(queue_.end() - std::ptrdiff_t(keep), queue_.end());
        next.insert(next.end(), rows.begin(), rows.end());
        queue_ = std::move(next);
        break;
    }
    case PageLoad::Backward: {
        std::vector<QueueRow> rows = ReadAfter(queue_.front().position, false, page);
        const std::size_t keep = std::min(queue_.size(), std::size_t(page) - rows.size());
        rows.insert(rows.end(), queue_.begin(), queue_.begin() + std::ptrdiff_t(keep));
        queue_ = std::move(rows);
        break;
    }
    case PageLoad::RowDown: {
        std::vector<QueueRow> rows = ReadAfter(queue_.back().position, true, 1);
        if (!rows.empty()) {
            if (int(queue_.size()) >= page) {
                queue_.erase(queue_.begin());
            }
            queue_.push_back(std::move(rows.front()));
        }
        selected_ = int(queue_.size()) - 1;
        break;
    }
    case PageLoad::RowUp: {
        std::vector<QueueRow> rows = ReadAfter(queue_.front().position, false, 1);
        if (!rows.empty()) {
            queue_.insert(queue_.begin(), std::move(rows.front()));
            if (int(queue_.size()) > page) {
                queue_.pop_back();
            }
        }
        selected_ = 0;
        break;
    }
    case PageLoad::Locate:
        StartRange();
        SetField(*file_, LocatorField(), LocatorStart());
        StartAtBuffer(page);
        break;
    case PageLoad::AtRecord: {
        // The record's own values put the cursor on it; the range values are the record's too.
        std::vector<std::string> values;
        for (const auto& field : file_->Schema()->fields) {
            values.push_back(GetField(*file_, field.name));
        }
        StartRange();
        for (std::size_t i = 0; i < values.size(); ++i) {
            SetField(*file_, file_->Schema()->fields[i].name, values[i]);
        }
        StartAtBuffer(page);
        break;
    }
    case PageLoad::Current: {
        // From the row before the first shown one, so the first row is read again (or its successor when it
        // has gone meanwhile).
        std::vector<QueueRow> before = ReadAfter(queue_.front().position, false, 1);
        StartRange();
        impl_->cursor->Start();
        if (!before.empty()) {
            impl_->cursor->StartAfter(before.front().position);
        }
        queue_ = Read(true, page);
        break;
    }
    }
}

} // namespace platform::ui
