/*
 * Drives Qt message boxes and popup menus from a 10 ms timer, so it acts only while the event loop
 * runs, for example inside the modal loop of the code under test. ModalAnswerer finds a visible
 * top-level QMessageBox and records its title, text, icon property and button captions. It then
 * clicks the button named by the next caption, or else the default button. PopupAnswerer walks the
 * active popup menu one level per tick with key presses, following a path of captions.
 */
#include "ui_modal_answerer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "platform/ui/message_box.h"

namespace tavlo::test {
namespace {

constexpr int kPollMs = 10;

QMessageBox* OpenBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

} // namespace

ModalAnswerer::ModalAnswerer(std::vector<std::string> captions) : captions_(std::move(captions)) {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start(kPollMs);
}

ModalAnswerer::~ModalAnswerer() {
    timer_.stop();
}

void ModalAnswerer::Poll() {
    QMessageBox* box = OpenBox();
    // A box is marked rather than remembered by its address: the next box may well take the address of
    // the one before it.
    if (box == nullptr || box->property("tavloAnswered").toBool()) {
        return;
    }
    ShownMessage shown;
    shown.title = box->windowTitle().toStdString();
    shown.text = box->text().toStdString();
    const QVariant icon = box->property(platform::ui::kMessageIconProperty);
    // The icon comes from a property set on the box; a box that was made without that property is
    // recorded as -1.
    shown.icon = icon.isValid() ? icon.toInt() : -1;
    QAbstractButton* press = box->defaultButton();
    // The caption is chosen by how many boxes were recorded before this one, so the third box
    // takes captions_[2]; once the captions run out, the wanted caption is empty.
    const std::string wanted = shown_.size() < captions_.size() ? captions_[shown_.size()] : std::string();
    for (QAbstractButton* button : box->buttons()) {
        shown.buttons.push_back(button->text().toStdString());
        if (!wanted.empty() && button->text().toStdString() == wanted) {
            press = button;
        }
    }
    shown_.push_back(shown);
    box->setProperty("tavloAnswered", true);
    if (beforeAnswer_) {
        beforeAnswer_(shown_.back());
    }
    // When no caption matched and the box has no default button, the box is rejected instead of
    // clicked.
    if (press != nullptr) {
        press->click();
    } else {
        box->reject();
    }
}

PopupAnswerer::PopupAnswerer(std::vector<std::string> path) : path_(std::move(path)) {
    connect(&timer_, &QTimer::timeout, this, &PopupAnswerer::Poll);
    timer_.start(kPollMs);
}

PopupAnswerer::~PopupAnswerer() {
    timer_.stop();
}

// Walks the popup as the keyboard does: each sub-list is opened with the right arrow key, and the entry is
// chosen with Enter, so the popup answers it exactly as it answers a user.
void PopupAnswerer::Poll() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // opened_ holds the level already handled, so a tick that still sees that menu, before its
    // sub-menu has opened, does nothing.
    if (menu == nullptr || answered_ || menu == opened_) {
        return;
    }
    if (depth_ == 0) {
        for (QAction* action : menu->actions()) {
            top_.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        }
    }
    QAction* found = nullptr;
    if (depth_ < path_.size()) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->text().toStdString() == path_[depth_]) {
                found = action;
                break;
            }
        }
    }
    // A caption that is not found, a disabled entry or a used-up path ends the walk without a
    // choice; an empty path closes the first popup at once.
    if (found == nullptr || !found->isEnabled()) {
        answered_ = true;
        menu->close();
        return;
    }
    menu->setActiveAction(found);
    // The walk goes deeper only while more captions remain and the entry has a sub-menu; otherwise
    // Return triggers the entry and the answerer is done.
    const bool deeper = depth_ + 1 < path_.size() && found->menu() != nullptr;
    QKeyEvent press(QEvent::KeyPress, deeper ? Qt::Key_Right : Qt::Key_Return, Qt::NoModifier);
    opened_ = menu;
    ++depth_;
    answered_ = !deeper;
    QApplication::sendEvent(menu, &press);
}

} // namespace tavlo::test
