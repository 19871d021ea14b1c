#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/browse_list.h"
#include "platform/ui/window_controller.h"

namespace platform::store {
class FileManager;
struct KeyComponent;
} // namespace platform::store

namespace platform::ui {

class ToolbarManager;
class StepTextLocator;

// One row of a list controller's queue: the attached fields' texts in attach order (shown columns and
// fields kept but not shown), a style number per shown column, and the row's view position (the values of
// the sort key that find its record again, at most 1024 characters).
struct QueueRow {
    std::vector<std::string> fields;
    std::vector<int> styles;
    std::string position;
};

// How a page load moves the shown rows.
enum class PageLoad {
    First,    // from the first row in the order
    Last,     // the last page
    Forward,  // the next page
    Backward, // the previous page
    RowDown,  // one more row at the bottom, the first row leaves
    RowUp,    // one more row at the top, the last row leaves
    Locate,   // from the first row at or after the locator value
    Current,  // again from the first shown row (a refresh)
    AtRecord, // from the record in the file's buffer (after a form added or changed it)
};

// Requests that the list's edit buttons hand to the window's RunForm.
inline constexpr int kRequestInsert = 1;
inline constexpr int kRequestChange = 2;
inline constexpr int kRequestDelete = 3;
inline constexpr int kRequestView = 6;

// The buttons a list presses and enables; an empty name is a button the list does not have.
struct EditControls {
    std::string insert;
    std::string change;
    std::string remove;
    std::string view;
};

enum class LocatorKind {
    Step,      // the typed character alone, upper-cased: the first row beginning with it
    TypeAhead, // the typed characters gather (Backspace takes one back): the first row at or after them
};

// A page-loaded list over a file in the order of one of its keys. The queue holds only the rows on display:
// each load reads one page (the rows that fit into the list) from the store starting at a key position, so its
// cost does not grow with the file. The file's record buffer holds the record of the selected row.
class BrowseManager : public EventTaker {
public:
    BrowseManager();
    BrowseManager(const BrowseManager&) = delete;
    BrowseManager& operator=(const BrowseManager&) = delete;
    virtual ~BrowseManager();

    void Setup(WindowController& window, std::string_view listControl, platform::store::FileManager& file);
    void Kill();

    // A sort order on one of the file's keys (its label, "FIR:Key"); answers its number, counted from 1.
    int DefineSortOrder(std::string_view keyLabel);
    // The same with the step table that lets the list's scroll thumb place its rows in this order; the
    // table must outlive the list controller.
    int DefineSortOrder(StepTextLocator& steps, std::string_view keyLabel);
    // Makes order the current one; answers true when it changed. force reloads even when unchanged.
    virtual bool SelectSortOrder(int order, bool force = false);
    // Re-applies the current order; with force the queue is rebuilt from the store.
    void ApplySortOrder(bool force);
    int SortOrder() const { return order_; }
    // An order given as text, as a header sort builds it: "+UPPER(PRM:ACIKLAMA),-PRM:DEGER" (a sign and a
    // field per part; UPPER compares without regard to case). It replaces the current order until
    // RecallSortOrder brings back the order in force before the first swap; both reload from the first row.
    void SwapSortOrder(std::string_view orderText);
    void RecallSortOrder();
    bool OrderSwapped() const;
    // Puts the locator on the first field of the current order.
    void LocatorFromSortOrder();

    // Limits the rows to those whose field equals the value that `value` answers at each load (for a child
    // list: a field of the parent's current record). The fields must lead the sort key.
    void LimitRange(std::string_view field, std::function<std::string()> value);
    void ClearRange();

    // A step locator on the field: a typed character moves the list to the first row whose field begins with
    // it (without regard to case), or to where such a row would stand.
    void AttachLocator(std::string_view field, LocatorKind kind = LocatorKind::Step);
    const std::string& LocatorField() const { return locatorField_; }
    const std::string& LocatorText() const { return locatorText_; } // what a type-ahead locator has gathered
    // A shown column (in attach order) and a field kept in the queue but not shown.
    void AttachColumn(std::string_view field, std::string_view header = {}, int widthUnits = 0);
    void AttachField(std::string_view field);
    void AttachToolbarTarget(ToolbarManager& toolbar);
    // The shown column's field (1-based), empty when there is none.
    std::string ColumnField(int column) const;

    // The edit buttons: the list enables them as its rows allow (without rows only insert), and Insert,
    // Delete, Ctrl+Enter or a double-click on a row, Shift+Enter and, with the popup, its entries press them.
    // Pressing one runs Ask with its request.
    void SetEditControls(const EditControls& controls, int askProcedure, bool usePopup);
    // Readies the buffer (cleared for an insert, the selected row's record otherwise), runs the window's
    // RunForm(askProcedure, request) and reloads: a completed insert or change shows that record selected.
    // Answers the form's response; 2 when no form is set or no row is selected for it.
    virtual int Ask(int request);

    // Scrolling as the list's events and the toolbar ask: ScrollTop, ScrollBottom, PageUp, PageDown,
    // ScrollUp, ScrollDown.
    void OnScroll(EventKind request);
    // A typed locator character.
    void Locate(std::string_view typed);
    // A drag of the scroll thumb to place (0 top to BrowseList::ThumbRange() bottom): one page from there.
    void OnThumb(int place);

    // The rows on display.
    std::vector<QueueRow>& Queue() { return queue_; }
    const std::vector<QueueRow>& Queue() const { return queue_; }
    // The value of an attached field in a queue row; empty for an unknown field.
    std::string QueueValue(int row, std::string_view field) const;
    int Selected() const { return selected_; } // 0-based, -1 when the queue is empty
    const QueueRow* SelectedRow() const;
    void SelectRow(int row); // also loads the row's record into the file's buffer

    BrowseList* List() const { return list_; }
    platform::store::FileManager* File() const { return file_; }
    // Rows read from the store since Setup: what page loads cost.
    std::int64_t RowsRead() const { return rowsRead_; }

    // Puts the queue back into the list (after a derived class changed styles outside a load).
    void ShowQueue();
    // The toolbar goes away before the list: the list forgets it.
    void DetachToolbar(const ToolbarManager& toolbar);

    bool TakeEvent(const Event& event) override;
    void OnSyncRecord() override;
    void OnRefresh(bool force) override;
    void OnWindowDestroyed() override;

protected:
    // Loads rows into the queue; derived lists restyle the queue after calling the base.
    virtual void LoadPage(PageLoad how);
    // Fills a queue row from the file's record buffer.
    virtual void FillQueueRow(QueueRow& row);
    // Rebuilds the queue from the store at the present first row (or the first row, when none is shown).
    virtual void RefillQueue();
    // For LoadPage(Locate): the value looked for.
    const std::string& LocatorValue() const { return locatorValue_; }
    // The key value a locator search starts from (the value itself, or above it in a descending order).
    std::string LocatorStart() const;

private:
    struct Impl;
    void Load(PageLoad how);
    // Puts the cursor on the current order and range; the range's values are taken now.
    void StartRange();
    // Up to count rows from where the cursor stands, in walk order, each filled by FillQueueRow.
    std::vector<QueueRow> Read(bool forward, int count);
    std::vector<QueueRow> ReadAfter(const std::string& position, bool forward, int count);
    int PageSize() const;
    void FetchSelected();
    // Loads the selected row's record for a form; false (after telling the user) when it is gone, or, for a
    // delete, no longer what the row shows.
    bool FetchForForm(int request);
    void StartAtBuffer(int page);
    void UpdateEditButtons();
    // The thumb's field of the current order (the first after the range) and whether it runs descending.
    const platform::store::KeyComponent* ThumbComponent() const;
    void ShowThumbPlace(PageLoad how);
    bool TakeEditEvent(const Event& event);
    std::string locatorField_;
    std::string locatorText_;
    LocatorKind locatorKind_ = LocatorKind::Step;

    std::unique_ptr<Impl> impl_;
    WindowController* window_ = nullptr;
    BrowseList* list_ = nullptr;
    std::string listName_;
    platform::store::FileManager* file_ = nullptr;
    std::vector<QueueRow> queue_;
    int selected_ = -1;
    int order_ = 0;
    std::string locatorValue_;
    std::int64_t rowsRead_ = 0;
};

} // namespace platform::ui
