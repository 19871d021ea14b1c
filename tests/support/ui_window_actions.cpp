/*
 * Implements WindowActions and the helpers that reach a control by its object name. A 10 ms timer
 * scans the top-level widgets for a visible window, not a message box, whose title matches. Each
 * tick runs at most one action on it and stops the timer once every action has run.
 */
#include "ui_window_actions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace tavlo::test {

WindowActions::WindowActions(std::string title, std::vector<std::function<void(QWidget&)>> actions)
    : title_(std::move(title)), actions_(std::move(actions)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
}

WindowActions::~WindowActions() = default;

void WindowActions::Poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A message box may carry the title of the window it warns about; it is the next-answer hook's.
        if (widget->isVisible() && qobject_cast<QMessageBox*>(widget) == nullptr &&
            widget->windowTitle().toStdString() == title_) {
            found_ = true;
            if (next_ < actions_.size()) {
                // One action per tick, so the event loop handles what an action did before the
                // next action runs.
                actions_[next_++](*widget);
            }
            // With no actions at all, the timer stops only once the window has been found.
            if (Done()) {
                timer_.stop();
            }
            return;
        }
    }
}

void ClickControl(QWidget& window, const char* useName) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromUtf8(useName));
    // ASSERT_NE leaves only this function, so the caller's action goes on after the failure.
    ASSERT_NE(button, nullptr) << useName;
    button->click();
}

void TypeInto(QWidget& window, const char* useName, const std::string& text) {
    auto* entry = window.findChild<QLineEdit*>(QString::fromUtf8(useName));
    ASSERT_NE(entry, nullptr) << useName;
    entry->setText(QString::fromStdString(text));
    // QLineEdit::setText clears the modified flag, so it is set again to look typed.
    entry->setModified(true);
}

std::string TextOf(const QWidget& window, const char* useName) {
    const QWidget* control = window.findChild<QWidget*>(QString::fromUtf8(useName));
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text().toStdString();
    }
    if (const auto* entry = qobject_cast<const QLineEdit*>(control)) {
        return entry->text().toStdString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text().toStdString();
    }
    // A missing control, or one of another kind, gives an empty string.
    return {};
}

} // namespace tavlo::test
