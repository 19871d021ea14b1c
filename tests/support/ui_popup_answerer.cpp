#include "ui_popup_answerer.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace tavlo::test {
namespace {

constexpr int kPollMs = 10;

} // namespace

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
    if (found == nullptr || !found->isEnabled()) {
        answered_ = true;
        menu->close();
        return;
    }
    menu->setActiveAction(found);
    const bool deeper = depth_ + 1 < path_.size() && found->menu() != nullptr;
    QKeyEvent press(QEvent::KeyPress, deeper ? Qt::Key_Right : Qt::Key_Return, Qt::NoModifier);
    opened_ = menu;
    ++depth_;
    answered_ = !deeper;
    QApplication::sendEvent(menu, &press);
}

} // namespace tavlo::test
