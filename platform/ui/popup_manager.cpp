/*
 * Links a list's right-click to a menu whose entries press the window's buttons. Init registers
 * the manager as an event taker of the window, and Kill or the destructor takes it off. TakeEvent
 * catches the list's right-click and calls Ask, which builds the menu from the items added and
 * presses the chosen entry's button.
 */
#include "platform/ui/popup_manager.h"

#include <QCursor>
#include <QMenu>

#include "platform/ui/keys.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {

PopupManager::~PopupManager() {
    Kill();
}

void PopupManager::Init(WindowController& window, std::string_view listControl) {
    // Kill comes first, so a second Init leaves the earlier window before joining the new one.
    Kill();
    window_ = &window;
    list_ = std::string(listControl);
    window.AddTaker(this);
}

void PopupManager::Kill() {
    if (window_ != nullptr) {
        window_->RemoveTaker(this);
        window_ = nullptr;
    }
}

void PopupManager::AddItemMimic(std::string_view caption, std::string_view buttonControl) {
    items_.push_back(Item{std::string(caption), std::string(buttonControl)});
}

void PopupManager::AddSeparator() {
    items_.push_back(Item{});
}

std::string PopupManager::Ask() {
    if (window_ == nullptr) {
        return {};
    }
    QMenu menu(window_->Window());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].caption.empty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(ToQ(items_[i].caption));
        // The data is the index into items_, so separators take up indexes too and the lookup
        // below stays aligned.
        action->setData(int(i));
        action->setEnabled(window_->IsEnabled(items_[i].button));
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == nullptr) {
        return {};
    }
    const std::string button = items_[std::size_t(chosen->data().toInt())].button;
    window_->PressButton(button);
    return button;
}

bool PopupManager::TakeEvent(const Event& event) {
    // Only a right-click on the named list is taken, with the name compared regardless of case;
    // every other event goes on to other takers.
    if (event.kind != EventKind::AlertKey || event.key != MouseRight || !SameName(event.control, list_)) {
        return false;
    }
    Ask();
    return true;
}

} // namespace platform::ui
