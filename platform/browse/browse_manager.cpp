/*
 * Wires a page-loaded list to a window, a list control and a file, keeps what later loads read
 * (sort orders, range limits, attached fields and columns), and turns a loaded page into the
 * list's rows. Setup binds the window, list and a new store cursor and registers as the window's
 * event taker. Kill undoes those registrations, and both Setup and the destructor call it first.
 * Load runs LoadPage, records the order stamp and range values the queue was built under, and
 * moves the selection back inside the queue. It then shows the rows, places the thumb, fetches the
 * selected record and updates the edit buttons.
 */
#include "platform/browse/browse_manager.h"
#include "platform/browse/browse_manager_state.h"

#include <algorithm>

#include "platform/browse/toolbar_manager.h"
#include "platform/store/cursor.h"
#include "platform/store/file_manager.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {

// impl_ is created here and never replaced, so Kill and the definition methods can reach it even
// before Setup.
BrowseManager::BrowseManager() : impl_(std::make_unique<Impl>()) {}

BrowseManager::~BrowseManager() {
    // Kill unregisters from the toolbar and window, so neither keeps a pointer to this object
    // after destruction.
    Kill();
}

void BrowseManager::Setup(WindowController& window, std::string_view listControl, platform::store::FileManager& file) {
    // Kill first lets Setup run again: the old registration and cursor are dropped before the new
    // ones are made.
    Kill();
    window_ = &window;
    listName_ = std::string(listControl);
    list_ = window.ControlAs<BrowseList>(listControl);
    file_ = &file;
    impl_->cursor = std::make_unique<platform::store::Cursor>(file);
    window.AddTaker(this);
}

void BrowseManager::Kill() {
    if (impl_->toolbar != nullptr) {
        impl_->toolbar->RemoveTarget(this);
        impl_->toolbar = nullptr;
    }
    if (window_ != nullptr) {
        window_->RemoveTaker(this);
        window_ = nullptr;
    }
    // Load returns early without a cursor, so after Kill no page load reaches the store.
    impl_->cursor.reset();
}

int BrowseManager::DefineSortOrder(std::string_view keyLabel) {
    // Labels and step tables grow together, so index order-1 addresses both; the step slot stays
    // null unless the other overload fills it.
    impl_->keys.emplace_back(keyLabel);
    impl_->steps.push_back(nullptr);
    // The first order defined becomes current; later definitions leave the selection alone.
    if (order_ == 0) {
        order_ = 1;
    }
    // Example: the third definition answers 3.
    return int(impl_->keys.size());
}

int BrowseManager::DefineSortOrder(StepTextLocator& steps, std::string_view keyLabel) {
    const int order = DefineSortOrder(keyLabel);
    impl_->steps.back() = &steps;
    return order;
}

bool BrowseManager::SelectSortOrder(int order, bool force) {
    // Orders are 1-based: 0, or one past the count, is refused without touching the queue.
    if (order < 1 || order > int(impl_->keys.size())) {
        return false;
    }
    const bool changed = order != order_;
    order_ = order;
    // The bumped stamp marks the queue as built under another order, which ApplySortOrder and
    // RefillQueue check.
    if (changed) {
        ++impl_->orderStamp;
    }
    if (changed || force) {
        RefillQueue();
    }
    return changed;
}

void BrowseManager::ApplySortOrder(bool force) {
    // Reloads only when forced, when nothing is loaded, or when the order changed since the queue
    // was built.
    if (force || queue_.empty() || impl_->queueStamp != impl_->orderStamp) {
        RefillQueue();
    }
}

void BrowseManager::LimitRange(std::string_view field, std::function<std::string()> value) {
    // value is stored uncalled: StartRange calls it at each load, so a child list follows its
    // parent's current record.
    impl_->ranges.push_back(Impl::Range{std::string(field), std::move(value)});
}

void BrowseManager::ClearRange() {
    impl_->ranges.clear();
}

void BrowseManager::AttachLocator(std::string_view field, LocatorKind kind) {
    locatorField_ = std::string(field);
    locatorKind_ = kind;
    locatorText_.clear();
}

void BrowseManager::AttachColumn(std::string_view field, std::string_view header, int widthUnits) {
    // Recorded first so the count below includes it; without a list control the field still gets a
    // slot in every queue row.
    impl_->fields.push_back(Impl::Field{std::string(field), true});
    if (list_ == nullptr) {
        return;
    }
    std::vector<std::string> headers;
    std::vector<int> widths;
    // The existing headers and widths are read back so SetColumns keeps them for the earlier
    // columns.
    const auto* headerModel = list_->model();
    for (int i = 0; i < list_->ColumnCount(); ++i) {
        headers.push_back(headerModel->headerData(i, Qt::Horizontal).toString().toStdString());
        widths.push_back(list_->columnWidth(i));
    }
    // The 1-based place of the new field among shown fields. Example: two columns attached before,
    // so column is 3.
    const int column =
        int(std::count_if(impl_->fields.begin(), impl_->fields.end(), [](const auto& f) { return f.shown; }));
    // A missing column is added, as wide as the viewport until a width is given.
    if (column > int(headers.size())) {
        headers.emplace_back();
        widths.push_back(list_->viewport()->width());
    }
    if (!header.empty()) {
        // An empty header keeps the column's present text.
        headers[column - 1] = std::string(header);
    }
    if (widthUnits > 0) {
        widths[column - 1] = window_->Units().X(widthUnits);
    }
    list_->SetColumns(headers, widths);
}

void BrowseManager::AttachField(std::string_view field) {
    // A hidden field takes a slot in each queue row, so QueueValue finds it, but no column.
    impl_->fields.push_back(Impl::Field{std::string(field), false});
}

void BrowseManager::AttachToolbarTarget(ToolbarManager& toolbar) {
    impl_->toolbar = &toolbar;
    toolbar.AddTarget(this);
}

std::string BrowseManager::QueueValue(int row, std::string_view field) const {
    // An empty queue or an out-of-range row answers empty, like an unknown field.
    if (row < 0 || row >= int(queue_.size())) {
        return {};
    }
    // FillQueueRow pushes one text per attached field in attach order, so field i and text i
    // match; the bound covers rows filled before a later attach.
    for (std::size_t i = 0; i < impl_->fields.size() && i < queue_[row].fields.size(); ++i) {
        if (SameName(impl_->fields[i].name, field)) {
            return queue_[row].fields[i];
        }
    }
    return {};
}

const QueueRow* BrowseManager::SelectedRow() const {
    return selected_ >= 0 && selected_ < int(queue_.size()) ? &queue_[selected_] : nullptr;
}

void BrowseManager::SelectRow(int row) {
    // Example: with 5 rows, SelectRow(9) selects row 4 and SelectRow(-3) row 0.
    if (queue_.empty()) {
        selected_ = -1;
    } else {
        selected_ = std::clamp(row, 0, int(queue_.size()) - 1);
    }
    if (list_ != nullptr) {
        list_->SetCurrentRow(selected_);
    }
    FetchSelected();
}

int BrowseManager::PageSize() const {
    // Without a list control a page is one row, so loads still read.
    return list_ == nullptr ? 1 : list_->VisibleRows();
}

void BrowseManager::FillQueueRow(QueueRow& row) {
    row.fields.clear();
    std::size_t shown = 0;
    for (const auto& field : impl_->fields) {
        row.fields.push_back(GetField(*file_, field.name));
        shown += field.shown ? 1 : 0;
    }
    // One style per shown column, reset to 0; derived lists restyle after loading.
    row.styles.assign(shown, 0);
    // The cursor's place at this record, later given to TryReget and StartAfter to find it again.
    row.position = platform::text::CutChars(impl_->cursor->Position(), 1024);
}

void BrowseManager::ShowQueue() {
    if (list_ == nullptr) {
        return;
    }
    std::vector<ListRow> rows;
    rows.reserve(queue_.size());
    for (const QueueRow& row : queue_) {
        ListRow shown;
        for (std::size_t i = 0; i < impl_->fields.size() && i < row.fields.size(); ++i) {
            if (impl_->fields[i].shown) {
                shown.cells.push_back(row.fields[i]);
            }
        }
        shown.styles = row.styles;
        rows.push_back(std::move(shown));
    }
    list_->SetRows(std::move(rows));
    list_->SetCurrentRow(selected_);
}

// The file's buffer holds the selected row's record; with no row it is cleared.
void BrowseManager::FetchSelected() {
    if (file_ == nullptr) {
        return;
    }
    const QueueRow* row = SelectedRow();
    // A row whose record cannot be read again counts as no selection, so the buffer never stays on
    // another record.
    if (row == nullptr || file_->TryReget(row->position) != platform::store::kNoError) {
        file_->ClearRecord();
    }
}

void BrowseManager::Load(PageLoad how) {
    // Without a cursor (before Setup or after Kill) or without an order there is nothing to walk.
    if (impl_->cursor == nullptr || impl_->keys.empty()) {
        return;
    }
    LoadPage(how);
    // The stamp and range values are what RefillQueue compares on the next refill.
    impl_->queueStamp = impl_->orderStamp;
    impl_->queueRange = impl_->RangeValues();
    // Example: selected 9 and 4 rows loaded gives 3; after an empty queue, a new page selects row
    // 0.
    if (selected_ >= int(queue_.size())) {
        selected_ = int(queue_.size()) - 1;
    }
    if (selected_ < 0 && !queue_.empty()) {
        selected_ = 0;
    }
    ShowQueue();
    ShowThumbPlace(how);
    FetchSelected();
    UpdateEditButtons();
}

// The shown rows stay where they are unless the order or the range (a child list's parent row) changed.
void BrowseManager::RefillQueue() {
    // Example: a parent list moving to another row changes the range value, so the child list
    // restarts at its first row.
    const bool same = impl_->queueStamp == impl_->orderStamp && impl_->queueRange == impl_->RangeValues();
    Load(same ? PageLoad::Current : PageLoad::First);
}

} // namespace platform::ui
