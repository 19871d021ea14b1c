#pragma once

#include <QTableView>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/events.h"

namespace platform::ui {

// A row style of a list: font and colours for the cells that carry its number. A size of 0 means the style is
// not defined (the list's own font applies); colours are 0xBBGGRR, -1 the list's normal colour.
struct RowStyle {
    std::string face;
    int size = 0;
    int weight = 0;
    int32_t text = -1;
    int32_t background = -1;
    int32_t selectedText = -1;
    int32_t selectedBackground = -1;
};

inline constexpr int kMaxRowStyles = 255;

// One shown row: a text per column and a style number per column (0 = none).
struct ListRow {
    std::vector<std::string> cells;
    std::vector<int> styles;
};

class ListModel;
class ListThumb;

// The list control of the window layer. It shows only the rows it is given (a list controller loads them a
// page at a time) and turns moves past the shown rows, page keys, typed characters and the right click into
// events for its window, so the list controller can load the next page.
class BrowseList : public QTableView {
    Q_OBJECT
public:
    explicit BrowseList(QWidget* parent = nullptr);
    ~BrowseList() override;

    // Column headers and widths in pixels; the first column holds the header text of the layout.
    void SetColumns(const std::vector<std::string>& headers, const std::vector<int>& widths);
    void SetHeaderText(int column, const std::string& text); // 1-based
    // The header texts are centred unless a list asks for them left-aligned like its data.
    void SetHeadersLeftAligned(bool left);
    std::string HeaderText(int column) const;
    int ColumnCount() const;
    void SetRows(std::vector<ListRow> rows);
    const std::vector<ListRow>& Rows() const;
    int CurrentRow() const; // 0-based, -1 none
    void SetCurrentRow(int row);

    void SetRowHeight(int pixels);
    int RowHeight() const;
    // Rows that fit into the list's viewport: the page size of its controller (at least 1).
    int VisibleRows() const;

    // The scroll thumb: hidden until a list controller that can place its rows shows it. Places run from 0
    // (top) to ThumbRange() (bottom); a drag posts ThumbMoved, one at a time however fast the thumb moves,
    // and TakeThumbPlace answers where it was dragged last.
    void ShowThumb(bool shown);
    bool ThumbShown() const;
    void SetThumbPlace(int place, bool enabled);
    int ThumbPlace() const;
    int TakeThumbPlace();
    static int ThumbRange();
    // Where the list's popup opens: at the pointer after a right click, at the highlighted row after the
    // Menu key (or at the list's top when no row is highlighted).
    QPoint PopupPlace() const { return popupPlace_; }
    QScrollBar* Thumb() const;

    void SetStyle(int number, const RowStyle& style); // 1..255
    RowStyle Style(int number) const;

    // Where the list's events go; the window layer sets it when it builds the list.
    std::function<void(const Event&)> poster;
    std::string useName;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    void PostOwn(EventKind kind, std::string text = {});
    void OnThumbAction(int action);
    void PlaceThumb();
    ListModel* model_;
    ListThumb* thumb_;
    bool thumbPending_ = false; // a ThumbMoved waits in the window's queue
    Qt::KeyboardModifiers headerModifiers_;
    QPoint popupPlace_;
    int fitting_ = 0; // rows that fitted at the last resize
    std::array<RowStyle, kMaxRowStyles + 1> styles_{};
};

} // namespace platform::ui
