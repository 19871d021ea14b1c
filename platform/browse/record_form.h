#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/window_controller.h"

namespace platform::store {
class FileManager;
}

namespace platform::ui {

// What a form does after an insert, a change or a delete, and when it is cancelled.
inline constexpr int kFormActionNone = 1;  // the request is not served (a view)
inline constexpr int kFormActionClose = 2; // insert and change: close after the save; delete: ask first
inline constexpr int kFormCancelQuietly = 0;

// The values of a record kept from the last form completed with OK, one copy per thread: the program keeps it
// (thread_local) and hands it to each form.
struct HistoryCopy {
    std::vector<std::string> values; // by field of the record layout; empty before the first completion
};

// The form logic of a window that shows one record of a file: it readies the record for the request, saves it
// when the OK button is pressed (adding or writing it back, with the messages of failed writes), deletes after
// a question, and gives the history fields their last saved value back on the history key.
class RecordForm : public EventTaker {
public:
    RecordForm() = default;
    RecordForm(const RecordForm&) = delete;
    RecordForm& operator=(const RecordForm&) = delete;
    ~RecordForm();

    // request: 1 insert, 2 change, 3 delete, 6 view.
    void Init(WindowController& window, platform::store::FileManager& file, int request);
    void Kill();
    void SetOkControl(std::string_view control) { okControl_ = std::string(control); }
    void SetFirstField(std::string_view control) { firstField_ = std::string(control); }
    void SetActions(int insertAction, int changeAction, int deleteAction, int cancelAction);
    // A field of the record (its layout name, "DEGER") bound to a control whose history key brings its last
    // saved value back.
    void RegisterHistory(HistoryCopy& copy, int historyKey);
    void RegisterHistoryField(std::string_view control, std::string_view field);

    // Before the window shows: an insert answers cancelled until the record is added; a change remembers the
    // record as loaded; a delete asks, deletes and answers non-zero (the window is then not shown), with the
    // window's response set.
    int PrepareRecord();
    // The save of OK: answers true when the window closes.
    bool Complete();

    bool TakeEvent(const Event& event) override;
    void OnWindowDestroyed() override { window_ = nullptr; }

private:
    bool Insert();
    bool Change();
    std::vector<std::string> Values() const;
    void SetValues(const std::vector<std::string>& values);
    void Stay();

    WindowController* window_ = nullptr;
    platform::store::FileManager* file_ = nullptr;
    int request_ = 0;
    int insertAction_ = kFormActionClose;
    int changeAction_ = kFormActionClose;
    int deleteAction_ = kFormActionClose;
    int cancelAction_ = kFormCancelQuietly;
    std::string okControl_;
    std::string firstField_;
    HistoryCopy* history_ = nullptr;
    int historyKey_ = 0;
    std::vector<std::pair<std::string, std::string>> historyFields_; // control, field
    std::vector<std::string> loaded_;                                // the record as the change found it
};

} // namespace platform::ui
