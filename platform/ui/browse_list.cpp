#include "platform/ui/browse_list.h"
#include "platform/ui/list_model.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "platform/ui/colour.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_thumb.h"

namespace platform::ui {

BrowseList::BrowseList(QWidget* parent)
    : QTableView(parent), model_(new ListModel(this, styles_)), thumb_(new ListThumb(this)) {
    thumb_->hide();
    thumb_->onAction = [this](int action) { OnThumbAction(action); };
    setModel(model_);
    setItemDelegate(new StyleDelegate(this, *model_));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab leaves the list for the next control; the arrows move the rows
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the rows shown are the page; the store does the scrolling
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (poster) {
            const int modifiers = KeyCodeOf(0, headerModifiers_);
            poster(Event{EventKind::HeaderClick, useName, modifiers, {}, section + 1});
        }
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid()) {
            PostOwn(EventKind::NewSelection);
        }
    });
}

BrowseList::~BrowseList() = default;

void BrowseList::SetColumns(const std::vector<std::string>& headers, const std::vector<int>& widths) {
    model_->SetHeaders(headers);
    for (std::size_t i = 0; i < widths.size() && i < headers.size(); ++i) {
        setColumnWidth(int(i), widths[i]);
    }
}

void BrowseList::SetHeaderText(int column, const std::string& text) {
    if (column >= 1 && column <= ColumnCount()) {
        model_->headers[std::size_t(column - 1)] = text;
        emit model_->headerDataChanged(Qt::Horizontal, column - 1, column - 1);
    }
}

void BrowseList::SetHeadersLeftAligned(bool left) {
    model_->headerAlignment = left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    emit model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, ColumnCount() - 1));
}

std::string BrowseList::HeaderText(int column) const {
    return column >= 1 && column <= ColumnCount() ? model_->headers[std::size_t(column - 1)] : std::string();
}

int BrowseList::ColumnCount() const {
    return int(model_->headers.size());
}

void BrowseList::SetRows(std::vector<ListRow> rows) {
    model_->baseFont = font();
    QSignalBlocker block(selectionModel());
    const int current = CurrentRow();
    model_->Reset(std::move(rows));
    if (current >= 0 && current < int(model_->rows.size())) {
        setCurrentIndex(model_->index(current, 0));
    }
}

const std::vector<ListRow>& BrowseList::Rows() const {
    return model_->rows;
}

int BrowseList::CurrentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void BrowseList::SetCurrentRow(int row) {
    QSignalBlocker block(selectionModel());
    if (row < 0 || row >= int(model_->rows.size())) {
        clearSelection();
        setCurrentIndex(QModelIndex());
    } else {
        setCurrentIndex(model_->index(row, 0));
        selectRow(row);
    }
    viewport()->update();
}

void BrowseList::SetRowHeight(int pixels) {
    verticalHeader()->setDefaultSectionSize(std::max(1, pixels));
}

int BrowseList::RowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

int BrowseList::VisibleRows() const {
    return std::max(1, viewport()->height() / std::max(1, RowHeight()));
}

void BrowseList::SetStyle(int number, const RowStyle& style) {
    if (number >= 1 && number <= kMaxRowStyles) {
        styles_[number] = style;
        model_->baseFont = font();
        model_->StylesChanged();
    }
}

RowStyle BrowseList::Style(int number) const {
    return number >= 1 && number <= kMaxRowStyles ? styles_[number] : RowStyle{};
}

void BrowseList::PostOwn(EventKind kind, std::string text) {
    if (poster) {
        poster(Event{kind, useName, 0, std::move(text), 0});
    }
}

void BrowseList::keyPressEvent(QKeyEvent* event) {
    const int row = CurrentRow();
    const int last = int(model_->rows.size()) - 1;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Up:
        if (row <= 0) {
            return PostOwn(EventKind::ScrollUp);
        }
        break;
    case Qt::Key_Down:
        if (row >= last) {
            return PostOwn(EventKind::ScrollDown);
        }
        break;
    case Qt::Key_PageUp:
        return PostOwn(EventKind::PageUp);
    case Qt::Key_PageDown:
        return PostOwn(EventKind::PageDown);
    case Qt::Key_Home:
        return PostOwn(EventKind::ScrollTop);
    case Qt::Key_End:
        return PostOwn(EventKind::ScrollBottom);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return PostOwn(EventKind::Accepted);
    case Qt::Key_Backspace:
        return PostOwn(EventKind::Locate, "\b");
    default:
        if (!ctrl && !event->modifiers().testFlag(Qt::AltModifier) && !event->text().isEmpty() &&
            event->text().at(0).isPrint()) {
            return PostOwn(EventKind::Locate, event->text().toStdString());
        }
    }
    QTableView::keyPressEvent(event);
}

void BrowseList::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(notches); ++i) {
        PostOwn(notches > 0 ? EventKind::ScrollUp : EventKind::ScrollDown);
    }
    event->accept();
}

// A click selects its row whatever the modifiers: Ctrl + double-click is a command of the window and must not
// take the selection away.
QItemSelectionModel::SelectionFlags BrowseList::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    if (index.isValid()) {
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return QTableView::selectionCommand(index, event);
}

// The modifiers held at a header click decide how the header sort takes it.
bool BrowseList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        headerModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
    }
    return QTableView::eventFilter(watched, event);
}

// A list that shows more or fewer rows now needs a page of another size from its controller.
void BrowseList::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    const int fitting = VisibleRows();
    if (fitting != fitting_ && fitting_ != 0) {
        PostOwn(EventKind::ListResized);
    }
    fitting_ = fitting;
}

// The view's own scroll bar stays off for good: it knows only the page it holds, so it would show "nothing to
// scroll" and, laid out by the view, could lie over the thumb. The thumb takes a strip of its own at the right
// edge instead, beside the viewport, where nothing else is placed.
void BrowseList::ShowThumb(bool shown) {
    thumb_->setVisible(shown);
    updateGeometries();
}

bool BrowseList::ThumbShown() const {
    return !thumb_->isHidden();
}

void BrowseList::SetThumbPlace(int place, bool enabled) {
    thumb_->setEnabled(enabled);
    thumb_->Show(std::clamp(place, 0, kThumbRange));
}

int BrowseList::ThumbPlace() const {
    return thumb_->value();
}

int BrowseList::TakeThumbPlace() {
    thumbPending_ = false;
    return thumb_->Dragged();
}

int BrowseList::ThumbRange() {
    return kThumbRange;
}

QScrollBar* BrowseList::Thumb() const {
    return thumb_;
}

// The view sets its viewport's margins each time it places its header, the right one to nothing; the thumb's
// strip is set again after it, and the header follows the narrower viewport.
void BrowseList::updateGeometries() {
    QTableView::updateGeometries();
    const int strip = ThumbShown() ? thumb_->sizeHint().width() : 0;
    const QMargins margins = viewportMargins();
    if (margins.right() != strip) {
        setViewportMargins(margins.left(), margins.top(), strip, margins.bottom());
        QHeaderView* header = horizontalHeader();
        header->setGeometry(viewport()->x(), header->y(), viewport()->width(), header->height());
    }
    PlaceThumb();
}

// From the top of the frame's inside (beside the header) to the viewport's bottom, so a horizontal scroll bar
// below keeps its own place.
void BrowseList::PlaceThumb() {
    if (ThumbShown()) {
        const QRect rows = viewport()->geometry();
        const int top = contentsRect().top();
        thumb_->setGeometry(rows.right() + 1, top, viewportMargins().right(), rows.bottom() + 1 - top);
    }
}

void BrowseList::OnThumbAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return PostOwn(EventKind::ScrollDown);
    case QAbstractSlider::SliderSingleStepSub:
        return PostOwn(EventKind::ScrollUp);
    case QAbstractSlider::SliderPageStepAdd:
        return PostOwn(EventKind::PageDown);
    case QAbstractSlider::SliderPageStepSub:
        return PostOwn(EventKind::PageUp);
    case QAbstractSlider::SliderToMinimum:
        return PostOwn(EventKind::ScrollTop);
    case QAbstractSlider::SliderToMaximum:
        return PostOwn(EventKind::ScrollBottom);
    case QAbstractSlider::SliderMove:
        // The rows follow the last place the thumb was dragged to, not every place it passed.
        if (!thumbPending_) {
            thumbPending_ = true;
            PostOwn(EventKind::ThumbMoved);
        }
        return;
    default:
        return;
    }
}

void BrowseList::contextMenuEvent(QContextMenuEvent* event) {
    popupPlace_ = event->globalPos();
    if (event->reason() != QContextMenuEvent::Mouse) {
        const QRect row = visualRect(currentIndex());
        const QPoint below = currentIndex().isValid() ? QPoint(row.left(), row.bottom() + 1) : QPoint(0, 0);
        popupPlace_ = viewport()->mapToGlobal(below);
    }
    if (poster) {
        poster(Event{EventKind::AlertKey, useName, MouseRight, {}, 0});
    }
    event->accept();
}

} // namespace platform::ui
