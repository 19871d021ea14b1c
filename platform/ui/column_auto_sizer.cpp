/*
 * Sizes a list column to fit its contents when its window posts a ColumnEdge event for that list.
 * Init drops any earlier registration and then adds the sizer as an event taker of the window;
 * Kill removes it. TakeEvent claims only ColumnEdge events naming its list and sets the column to
 * FittingWidth.
 */
#include "platform/ui/column_auto_sizer.h"

#include <QFontMetrics>
#include <QHeaderView>

#include "platform/ui/browse_list.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

constexpr int kCellMargin = 8; // the cell's indent and the divider line

} // namespace

void ColumnAutoSizer::Init(WindowController& window, std::string_view listControl) {
    Kill();
    window_ = &window;
    list_ = std::string(listControl);
    window.AddTaker(this);
}

void ColumnAutoSizer::Kill() {
    if (window_ != nullptr) {
        window_->RemoveTaker(this);
        window_ = nullptr;
    }
}

// Answers 0 when there is no window or list, or the column is outside 1..ColumnCount.
int ColumnAutoSizer::FittingWidth(int column) const {
    auto* list = window_ == nullptr ? nullptr : window_->ControlAs<BrowseList>(list_);
    if (list == nullptr || column < 1 || column > list->ColumnCount()) {
        return 0;
    }
    const int index = column - 1;
    // Starts at the header's size hint, so the column is never narrower than its caption; only the
    // rows currently loaded are measured.
    int widest = list->horizontalHeader()->sectionSizeHint(index);
    for (int row = 0; row < int(list->Rows().size()); ++row) {
        const QModelIndex cell = list->model()->index(row, index);
        const QVariant font = cell.data(Qt::FontRole);
        // A cell without a font of its own is measured in the list's font.
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : list->font());
        widest = std::max(widest, metrics.horizontalAdvance(cell.data(Qt::DisplayRole).toString()) + kCellMargin);
    }
    return widest;
}

bool ColumnAutoSizer::TakeEvent(const Event& event) {
    if (event.kind != EventKind::ColumnEdge || !SameName(event.control, list_)) {
        return false;
    }
    if (auto* list = window_->ControlAs<BrowseList>(list_); list != nullptr && event.column >= 1) {
        list->setColumnWidth(event.column - 1, FittingWidth(event.column));
    }
    // The event is claimed even when the list cannot be found or the column is below 1.
    return true;
}

} // namespace platform::ui
