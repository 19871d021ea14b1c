#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window_controller.h"

namespace platform::ui {

class BrowseManager;

// Sorting a list by clicks on its column headers. A click sorts by that column ascending, a second click on
// it reverses it; Ctrl adds the column as a further key (or reverses it); Shift clears the header sort. The
// sorted headers show their sign in square brackets ("Değer[+]"), with their place when several sort
// ("Açıklama[+1]", "Değer[-2]").
class SortHeader : public EventTaker {
public:
    SortHeader() = default;
    SortHeader(const SortHeader&) = delete;
    SortHeader& operator=(const SortHeader&) = delete;
    virtual ~SortHeader();

    void Init(WindowController& window, std::string_view listControl, BrowseManager& browse);
    void Kill();
    // The order the clicks produced: "+UPPER(PRM:ACIKLAMA),-UPPER(PRM:DEGER)"; empty when cleared. The base
    // swaps it into the list (and points the locator at its first field), or brings back the list's own order.
    virtual void ApplySort(const std::string& orderText);
    // Headers back to their own texts; the sorted columns are forgotten.
    void ClearSort();
    std::string OrderText() const;

    bool TakeEvent(const Event& event) override;
    void OnWindowDestroyed() override { window_ = nullptr; }

private:
    struct Sorted {
        int column;
        bool descending;
    };
    void Click(int column, int modifiers);
    void ShowSigns();
    WindowController* window_ = nullptr;
    BrowseManager* browse_ = nullptr;
    std::string list_;
    std::vector<Sorted> sorted_;
    std::vector<std::string> ownTexts_;
};

} // namespace platform::ui
