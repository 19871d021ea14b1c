// The edit buttons of a list: which keys and popup entries press them, how they stay enabled with the rows,
// and the form run around the record.
#include <QCursor>
#include <QMenu>

#include "platform/browse/browse_manager.h"
#include "platform/browse/browse_manager_state.h"
#include "platform/browse/record_texts.h"
#include "platform/messages/presenter.h"
#include "platform/store/file_manager.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

using platform::messages::MessageIcon;

// Keys the list asks the window to alert; TakeEditEvent matches the same codes.
constexpr int kInsertKey = KeyCode(Qt::Key_Insert);
constexpr int kDeleteKey = KeyCode(Qt::Key_Delete);
constexpr int kCtrlEnter = KeyCode(Qt::Key_Return, kCtrl);
constexpr int kShiftEnter = KeyCode(Qt::Key_Return, kShift);

} // namespace

void BrowseManager::SetEditControls(const EditControls& controls, int askProcedure, bool usePopup) {
    // Stored before the window check, so Ask and TakeEditEvent know the buttons even when set
    // before Setup.
    impl_->edit = controls;
    impl_->askProcedure = askProcedure;
    impl_->usePopup = usePopup;
    if (window_ == nullptr) {
        return;
    }
    // Ctrl+Enter and a double-click both press the change button.
    const std::pair<const std::string*, std::vector<int>> keys[] = {
        {&controls.insert, {kInsertKey}},
        {&controls.change, {kCtrlEnter, MouseLeft2}},
        {&controls.remove, {kDeleteKey}},
        {&controls.view, {kShiftEnter}},
    };
    for (const auto& [button, codes] : keys) {
        for (int code : codes) {
            if (!button->empty()) {
                // A button with an empty name gets no alerted key, so its keys reach the list as
                // usual.
                window_->AlertKey(listName_, code);
            }
        }
    }
    // The buttons follow the rows already loaded straight away.
    UpdateEditButtons();
}

// Without rows there is nothing to change, delete or view; a new record can always be added.
void BrowseManager::UpdateEditButtons() {
    if (window_ == nullptr) {
        return;
    }
    if (!impl_->edit.insert.empty()) {
        window_->Enable(impl_->edit.insert);
    }
    for (const std::string* button : {&impl_->edit.change, &impl_->edit.remove, &impl_->edit.view}) {
        if (button->empty()) {
            continue;
        }
        // Load calls this after each page, so the buttons track the row count.
        if (queue_.empty()) {
            window_->Disable(*button);
        } else {
            window_->Enable(*button);
        }
    }
}

int BrowseManager::Ask(int request) {
    // With no window or no form procedure nothing runs and the call answers as cancelled.
    if (window_ == nullptr || impl_->askProcedure == 0) {
        return kResponseCancelled;
    }
    if (request == kRequestInsert) {
        // An insert starts from an empty buffer; every other request needs a selected row.
        file_->ClearRecord();
    } else if (SelectedRow() == nullptr) {
        return kResponseCancelled;
    } else if (!FetchForForm(request)) {
        // The row was stale, so the queue is rebuilt from what the store holds now.
        RefillQueue();
        return kResponseCancelled;
    }
    const int response = window_->RunForm(impl_->askProcedure, request);
    // Only a completed insert or change wrote a record to show selected; a delete, view or cancel
    // just refreshes.
    const bool written = response == kResponseCompleted && (request == kRequestInsert || request == kRequestChange);
    if (written) {
        // AtRecord starts the page at the buffer's key values, so the written record becomes the
        // selected row.
        Load(PageLoad::AtRecord);
    } else {
        RefillQueue();
    }
    return response;
}

// The row may be older than the record: another station may have deleted it or changed it since the page
// was read. A form then runs on nothing else than that row's record, and a delete only on what the row shows.
bool BrowseManager::FetchForForm(int request) {
    // Ask calls this only with a selected row, so the pointer is not null.
    const QueueRow& row = *SelectedRow();
    const bool deleting = request == kRequestDelete;
    if (file_->TryReget(row.position) != platform::store::kNoError) {
        file_->ClearRecord();
        platform::messages::Show(kDeletedElsewhere, deleting ? kDeleteErrorTitle : kRecordErrorTitle,
                                 MessageIcon::Exclamation);
        return false;
    }
    if (deleting) {
        // Fresh texts against the row's: only attached fields are compared, so a change elsewhere
        // in the record passes.
        QueueRow now;
        FillQueueRow(now);
        if (now.fields != row.fields) {
            platform::messages::Show(kChangedBeforeDelete, kDeleteErrorTitle, MessageIcon::Exclamation);
            return false;
        }
    }
    return true;
}

bool BrowseManager::TakeEditEvent(const Event& event) {
    const EditControls& edit = impl_->edit;
    // A button's Accepted event runs its request directly, matched by name among the edit buttons.
    if (event.kind == EventKind::Accepted) {
        const std::pair<const std::string*, int> buttons[] = {{&edit.insert, kRequestInsert},
                                                              {&edit.change, kRequestChange},
                                                              {&edit.remove, kRequestDelete},
                                                              {&edit.view, kRequestView}};
        for (const auto& [button, request] : buttons) {
            if (!button->empty() && SameName(*button, event.control)) {
                Ask(request);
                return true;
            }
        }
        return false;
    }
    // Everything else must be a key alerted on this list.
    if (event.kind != EventKind::AlertKey || !SameName(event.control, listName_)) {
        return false;
    }
    const std::pair<int, const std::string*> presses[] = {{kInsertKey, &edit.insert},
                                                          {kCtrlEnter, &edit.change},
                                                          {MouseLeft2, &edit.change},
                                                          {kDeleteKey, &edit.remove},
                                                          {kShiftEnter, &edit.view}};
    for (const auto& [key, button] : presses) {
        // A key whose button has no name is not taken here and falls through to the popup check.
        if (event.key == key && !button->empty()) {
            window_->PressButton(*button);
            return true;
        }
    }
    // A right click opens the popup only when SetEditControls asked for one.
    if (event.key != MouseRight || !impl_->usePopup) {
        return false;
    }
    QMenu menu(window_->Window());
    const std::pair<const char*, const std::string*> entries[] = {
        {"&Insert", &edit.insert}, {"&Change", &edit.change}, {"&Delete", &edit.remove}, {"&View", &edit.view}};
    for (const auto& [caption, button] : entries) {
        if (!button->empty()) {
            // Each entry carries its button's name and copies the button's enabled state.
            QAction* action = menu.addAction(QString::fromUtf8(caption));
            action->setData(ToQ(*button));
            action->setEnabled(window_->IsEnabled(*button));
        }
    }
    // Shown at the list's popup place, or at the mouse without a list; a dismissed menu presses
    // nothing but the click still counts as taken.
    if (const QAction* chosen = menu.exec(list_ != nullptr ? list_->PopupPlace() : QCursor::pos())) {
        window_->PressButton(chosen->data().toString().toStdString());
    }
    return true;
}

} // namespace platform::ui
