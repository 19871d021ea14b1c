/*
 * Lets a BrowseList's view read cells, headers and styles as Qt roles. The owner fills the public
 * headers and rows through SetHeaders and Reset, which reset every attached view. Styles are not
 * copied: the model keeps a reference to the list's style array, indexed by style number with slot
 * 0 unused, so after that array changes StylesChanged must be called for views to re-read it.
 * StyleOf is the one lookup shared by data(), for fonts and colours, and by StyleDelegate, for
 * selection colours.
 */
#pragma once

// The model behind a BrowseList (its rows, headers and row styles as Qt's roles) and the delegate that draws a
// selected cell in its style's colours. Private to the list.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <array>
#include <string>
#include <vector>

#include "platform/ui/browse_list.h"
#include "platform/ui/colour.h"

namespace platform::ui {

class ListModel : public QAbstractTableModel {
public:
    ListModel(QObject* parent, const std::array<RowStyle, kMaxRowStyles + 1>& styles)
        : QAbstractTableModel(parent), styles_(styles) {}

    // A valid parent means a child index; answering 0 for it keeps the model a flat table.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(headers.size()); }

    Qt::Alignment headerAlignment = Qt::AlignCenter;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Header text is given only for sections that have a header string; the alignment below
        // applies to every horizontal section.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < int(headers.size())) {
            return QString::fromStdString(headers[section]);
        }
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
            return int(headerAlignment);
        }
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const ListRow& row = rows[index.row()];
        const int column = index.column();
        if (role == Qt::DisplayRole) {
            // A row with fewer cells than there are columns shows blanks: two cells under four
            // headers leave columns 2 and 3 empty.
            return column < int(row.cells.size()) ? QString::fromStdString(row.cells[column]) : QString();
        }
        if (role == Qt::TextAlignmentRole) {
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Every other role comes from the cell's style; with no style the view uses its own
        // defaults.
        const RowStyle* style = StyleOf(row, column);
        if (style == nullptr) {
            return {};
        }
        switch (role) {
        case Qt::FontRole:
            return StyleFont(*style);
        case Qt::ForegroundRole:
            return Brush(style->text);
        case Qt::BackgroundRole:
            return Brush(style->background);
        default:
            return {};
        }
    }

    const RowStyle* StyleOf(const ListRow& row, int column) const {
        // A column past the end of row.styles has style 0. A number outside 1..kMaxRowStyles, or a
        // slot whose size is 0, counts as unstyled, so styles {0, 2} give column 1 style 2 only if
        // styles_[2].size is nonzero.
        const int number = column < int(row.styles.size()) ? row.styles[column] : 0;
        if (number < 1 || number > kMaxRowStyles || styles_[number].size == 0) {
            return nullptr;
        }
        return &styles_[number];
    }

    QFont StyleFont(const RowStyle& style) const {
        // Starting from baseFont lets an empty face or a zero weight keep the list's own. The
        // point size is always set, and StyleOf has already ruled out a size of 0.
        QFont font = baseFont;
        if (!style.face.empty()) {
            font.setFamily(QString::fromStdString(style.face));
        }
        font.setPointSize(style.size);
        if (style.weight > 0) {
            font.setWeight(QFont::Weight(style.weight));
        }
        return font;
    }

    static QVariant Brush(int32_t bgr) {
        const QColor colour = ColourFromBgr(bgr);
        // An invalid colour gives an empty variant, so the view paints its default brush rather
        // than an invalid one.
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }

    void Reset(std::vector<ListRow> newRows) {
        beginResetModel();
        rows = std::move(newRows);
        endResetModel();
    }

    void SetHeaders(const std::vector<std::string>& newHeaders) {
        beginResetModel();
        headers = newHeaders;
        endResetModel();
    }

    // Rows and headers stay as they are, so one dataChanged over the whole table is enough for
    // views to ask again for font and colour roles. With no headers the column is clamped to 0.
    void StylesChanged() {
        if (!rows.empty()) {
            emit dataChanged(index(0, 0), index(int(rows.size()) - 1, std::max(0, int(headers.size()) - 1)));
        }
    }

    std::vector<std::string> headers;
    std::vector<ListRow> rows;
    QFont baseFont;

private:
    // The array must outlive the model. A change to it shows only once the view asks again, which
    // is why StylesChanged exists.
    const std::array<RowStyle, kMaxRowStyles + 1>& styles_;
};

// Draws a selected cell in its style's selected colours when the style has them.
class StyleDelegate : public QStyledItemDelegate {
public:
    StyleDelegate(QObject* parent, ListModel& model) : QStyledItemDelegate(parent), model_(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call first fills the option from the model's roles; only the highlight colours
        // are then replaced, and an invalid colour keeps the palette's own.
        QStyledItemDelegate::initStyleOption(option, index);
        const RowStyle* style = model_.StyleOf(model_.rows[index.row()], index.column());
        if (style == nullptr) {
            return;
        }
        if (const QColor colour = ColourFromBgr(style->selectedText); colour.isValid()) {
            option->palette.setColor(QPalette::HighlightedText, colour);
        }
        if (const QColor colour = ColourFromBgr(style->selectedBackground); colour.isValid()) {
            option->palette.setColor(QPalette::Highlight, colour);
        }
    }

private:
    ListModel& model_;
};

} // namespace platform::ui
