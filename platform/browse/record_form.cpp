/*
 * Drives a window that shows one record of a file. Init attaches it to the window as an event
 * taker, and PrepareRecord readies the record for the request before the window shows. The OK
 * control's Accepted event runs Complete, which adds or writes the record and posts the window's
 * close when that succeeds. Every outcome is reported through the window's response: cancelled is
 * set first and turned to completed once the request is served. A change compares the record
 * against the values PrepareRecord kept. The history copy, filled on each Complete, lets the
 * history key put a field's last saved value back.
 */
#include "platform/browse/record_form.h"

#include "platform/browse/browse_manager_state.h"
#include "platform/browse/record_texts.h"
#include "platform/messages/presenter.h"
#include "platform/store/error_manager.h"
#include "platform/store/file_manager.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
using platform::messages::Answer;
using platform::messages::MessageButtons;
using platform::messages::MessageIcon;
using platform::store::FillPlaceholders;

RecordForm::~RecordForm() {
    Kill();
}

// Kill runs first and detaches from any earlier window, so a second Init never leaves this form
// registered twice. The request set here decides what PrepareRecord and Complete do.
void RecordForm::Init(WindowController& window, platform::store::FileManager& file, int request) {
    Kill();
    window_ = &window;
    file_ = &file;
    request_ = request;
    window.AddTaker(this);
}

// Guarded by window_, which OnWindowDestroyed clears, so a Kill after the window is gone (the
// destructor's included) does not touch it.
void RecordForm::Kill() {
    if (window_ != nullptr) {
        window_->RemoveTaker(this);
        window_ = nullptr;
    }
}

void RecordForm::SetActions(int insertAction, int changeAction, int deleteAction, int cancelAction) {
    insertAction_ = insertAction;
    changeAction_ = changeAction;
    deleteAction_ = deleteAction;
    cancelAction_ = cancelAction;
}

void RecordForm::RegisterHistory(HistoryCopy& copy, int historyKey) {
    history_ = &copy;
    historyKey_ = historyKey;
}

void RecordForm::RegisterHistoryField(std::string_view control, std::string_view field) {
    historyFields_.emplace_back(std::string(control), std::string(field));
    // The key is alerted on the control only when Init and RegisterHistory came first. A field
    // registered earlier is still matched in TakeEvent, but its control gets no key from here.
    if (window_ != nullptr && historyKey_ != 0) {
        window_->AlertKey(control, historyKey_);
    }
}

// One text per field of the record layout, in layout order, with numbers as decimal text.
// Comparing two such vectors is how Change tells whether anything was typed.
std::vector<std::string> RecordForm::Values() const {
    std::vector<std::string> values;
    for (const auto& field : file_->Schema()->fields) {
        values.push_back(GetField(*file_, field.name));
    }
    return values;
}

void RecordForm::SetValues(const std::vector<std::string>& values) {
    const auto& fields = file_->Schema()->fields;
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        SetField(*file_, fields[i].name, values[i]);
    }
}

int RecordForm::PrepareRecord() {
    if (window_ == nullptr || file_ == nullptr) {
        return kLevelRefuse;
    }
    // Only a delete does its work here. An insert and a change just set up what Complete needs,
    // and any other request, such as a view, goes on unchanged.
    switch (request_) {
    case kRequestInsert:
        window_->SetResponse(kResponseCancelled); // until the record has been added
        return kLevelGoOn;
    case kRequestChange:
        loaded_ = Values();
        return kLevelGoOn;
    case kRequestDelete:
        break;
    default:
        return kLevelGoOn;
    }
    // Cancelled is set before any question, so every early return below leaves the window
    // answering cancelled. With no delete action the record is not touched.
    window_->SetResponse(kResponseCancelled);
    if (deleteAction_ == kFormActionNone) {
        return kLevelHandled;
    }
    if (platform::messages::Show("Seçili kaydı silmek istediğinize emin misiniz?", "Kayıt Silinecek",
                                 MessageIcon::Question, MessageButtons::YesNo) != Answer::Yes) {
        return kLevelHandled;
    }
    // Repeats until TryDelete succeeds, a conflict ends it, or the user declines another try.
    for (;;) {
        const int rc = file_->TryDelete();
        if (rc == platform::store::kNoError) {
            break;
        }
        // Another station got there first: a record it removed is gone as asked, one it changed the user
        // has not seen and so did not mean to delete.
        if (rc == platform::store::kRecordChanged) {
            // An empty position after the conflict means the record no longer exists, so the
            // delete counts as done (completed). Otherwise the record was changed and stays
            // (cancelled).
            const bool gone = file_->Position().empty();
            platform::messages::Show(gone ? kDeletedElsewhere : kChangedBeforeDelete, kDeleteErrorTitle,
                                     MessageIcon::Exclamation);
            window_->SetResponse(gone ? kResponseCompleted : kResponseCancelled);
            return kLevelHandled;
        }
        platform::messages::Show(FillPlaceholders("%File tablosunda kayıt silinirken (%ErrorText) hatası oluştu.",
                                                  {{"File", file_->FileName()}, {"ErrorText", file_->ErrorText()}}),
                                 "Kayıt Silinemedi", MessageIcon::Exclamation);
        if (platform::messages::Show("Silme işlemi sırasında hata oluştu. Silmeyi tekrar denemek ister misiniz?",
                                     "Kayıt Silme Hatası", MessageIcon::Question,
                                     MessageButtons::YesNo) != Answer::Yes) {
            return kLevelHandled;
        }
    }
    window_->SetResponse(kResponseCompleted);
    return kLevelHandled;
}

void RecordForm::Stay() {
    if (!firstField_.empty()) {
        window_->Select(firstField_);
    }
}

bool RecordForm::Insert() {
    // On failure it answers false, so Complete keeps the window open with the focus back on the
    // first field.
    if (file_->Insert() != platform::store::kNoError) { // the file layer has shown its message
        window_->SetResponse(kResponseCancelled);
        Stay();
        return false;
    }
    window_->SetResponse(kResponseCompleted);
    return true;
}

// An unchanged record is not written; a record another station changed meanwhile is shown as it is stored now,
// and the history copy (taken before the write) holds what the user typed.
bool RecordForm::Change() {
    // Values equal to loaded_ mean nothing was changed: the loop is skipped and the form completes
    // without a write. A Yes to the retry question below runs TryPut again.
    while (Values() != loaded_) {
        const int rc = file_->TryPut();
        if (rc == platform::store::kNoError) {
            break;
        }
        if (rc == platform::store::kRecordChanged && file_->Position().empty()) {
            // Removed meanwhile: what the user typed stays in the form, and the next OK adds it.
            platform::messages::Show(kRemovedElsewhere, "Kayıt Hatası", MessageIcon::Exclamation);
            // Turning the request into an insert makes the next Complete call Insert instead of
            // Change.
            request_ = kRequestInsert;
            Stay();
            return false;
        }
        if (rc == platform::store::kRecordChanged) {
            platform::messages::Show(kChangedElsewhere, "Kayıt Hatası", MessageIcon::Exclamation);
            loaded_ = Values(); // the store put the record as it is now into the buffer
            window_->Refresh(false);
            Stay();
            return false;
        }
        platform::messages::Show(FillPlaceholders("%File tablosunda değişiklik yapılırken (%ErrorText) hatası oluştu.",
                                                  {{"File", file_->FileName()}, {"ErrorText", file_->ErrorText()}}),
                                 "Kayıt Güncellenemedi", MessageIcon::Exclamation);
        const Answer again = platform::messages::Show(
            "Bu kaydı değiştirirken bir hata oluştu. Tekrar kaydetmeyi denemek istiyor musunuz?", "Kayıt Hatası",
            MessageIcon::Question, MessageButtons::YesNoCancel);
        // No gives the change up but still closes the window (answers true) with a cancelled
        // response. Cancel, or any other answer, keeps the window open.
        if (again == Answer::No) {
            window_->SetResponse(kResponseCancelled);
            return true;
        }
        if (again != Answer::Yes) {
            Stay();
            return false;
        }
    }
    window_->SetResponse(kResponseCompleted);
    return true;
}

bool RecordForm::Complete() {
    if (window_ == nullptr || file_ == nullptr) {
        return false;
    }
    // The window is synced with the record before the history copy and the write, so both take the
    // same values. The copy is kept even when the write then fails, which is what the conflict
    // messages rely on.
    window_->SyncRecord();
    if (history_ != nullptr) {
        history_->values = Values();
    }
    bool closes = true;
    // A view or delete request, or an action of kFormActionNone, saves nothing and closes at once.
    if (request_ == kRequestInsert && insertAction_ != kFormActionNone) {
        closes = Insert();
    } else if (request_ == kRequestChange && changeAction_ != kFormActionNone) {
        closes = Change();
    }
    if (closes) {
        window_->PostClose();
    }
    return closes;
}

bool RecordForm::TakeEvent(const Event& event) {
    // The OK event is consumed whether or not Complete closes the window.
    if (event.kind == EventKind::Accepted && !okControl_.empty() && SameName(event.control, okControl_)) {
        Complete();
        return true;
    }
    if (event.kind != EventKind::AlertKey || historyKey_ == 0 || event.key != historyKey_) {
        return false;
    }
    for (const auto& [control, field] : historyFields_) {
        // Only a control registered through RegisterHistoryField reacts. Any other control's
        // history key is left to other takers.
        if (!SameName(control, event.control)) {
            continue;
        }
        const int index = file_->Schema()->FieldIndex(field);
        // Before the first completion the history copy is empty, so the field is set to an empty
        // text.
        const std::string value = history_ != nullptr && index >= 0 && std::size_t(index) < history_->values.size()
                                      ? history_->values[std::size_t(index)]
                                      : std::string();
        // The other fields keep what was typed into them; a field shown through a conversion (a date) shows
        // its value again with the rest.
        window_->SyncRecord();
        SetField(*file_, field, value);
        window_->Refresh(false);
        return true;
    }
    return false;
}

} // namespace platform::ui
