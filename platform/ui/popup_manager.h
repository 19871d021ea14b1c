#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window_controller.h"

namespace platform::ui {

// The right-click popup of a list: its entries press buttons of the window (MimicButton). Choosing an entry
// posts the button's accepted event, so it does exactly what pressing the button does; entries of a disabled
// button are shown disabled.
class PopupManager : public EventTaker {
public:
    PopupManager() = default;
    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;
    ~PopupManager();

    void Init(WindowController& window, std::string_view listControl);
    void Kill();
    void AddItemMimic(std::string_view caption, std::string_view buttonControl);
    void AddSeparator();

    // Shows the popup at the mouse position; answers the button pressed, empty when none.
    std::string Ask();

    bool TakeEvent(const Event& event) override;
    void OnWindowDestroyed() override { window_ = nullptr; }

private:
    struct Item {
        std::string caption; // empty = separator
        std::string button;
    };
    WindowController* window_ = nullptr;
    std::string list_;
    std::vector<Item> items_;
};

} // namespace platform::ui
