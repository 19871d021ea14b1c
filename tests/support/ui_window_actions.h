#pragma once

// Drives a window that code under test opens by itself (a tool window opened from a popup entry): once a
// window of the title shows, the actions run on it one after the other, one per turn of the event loop.
// Message boxes are left to the next-answer hook (platform/messages), even when they carry the same title.

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace tavlo::test {

class WindowActions : public QObject {
public:
    WindowActions(std::string title, std::vector<std::function<void(QWidget&)>> actions);
    ~WindowActions() override;

    bool Done() const { return next_ == actions_.size(); }
    // The window's caption and controls' texts when it was first found.
    bool Found() const { return found_; }

private:
    void Poll();
    std::string title_;
    std::vector<std::function<void(QWidget&)>> actions_;
    std::size_t next_ = 0;
    bool found_ = false;
    QTimer timer_;
};

// Clicks the button of the window with this use name.
void ClickControl(QWidget& window, const char* useName);
// Replaces the text of the window's entry with this use name, as if typed.
void TypeInto(QWidget& window, const char* useName, const std::string& text);
// The text of the window's control with this use name (a label, an entry or a button).
std::string TextOf(const QWidget& window, const char* useName);

} // namespace tavlo::test
