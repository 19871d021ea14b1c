#pragma once

// Answers the modal message boxes and popups that code under test opens, and records what they showed. It
// works on the real widgets: a timer finds the open box (or popup menu) and presses the button (or triggers
// the entry) whose caption the test named.

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace tavlo::test {

struct ShownMessage {
    std::string title;
    std::string text;
    int icon = -1; // the platform::ui::MessageIcon the box was given, -1 when it carried none
    std::vector<std::string> buttons;
};

class ModalAnswerer : public QObject {
public:
    // Each box in turn is answered with the next caption ("&Evet"); an empty caption, or running out of
    // captions, takes the box's default button.
    explicit ModalAnswerer(std::vector<std::string> captions = {});
    ~ModalAnswerer() override;

    // Runs act with each box, once it is open and recorded and before it is answered: whatever act does
    // (another process run to its end) has surely happened before the code under test hears the answer.
    void BeforeAnswer(std::function<void(const ShownMessage&)> act) { beforeAnswer_ = std::move(act); }

    const std::vector<ShownMessage>& Shown() const { return shown_; }
    // The first box shown; an empty record when none was.
    ShownMessage First() const { return shown_.empty() ? ShownMessage{} : shown_.front(); }

private:
    void Poll();
    std::vector<std::string> captions_;
    std::vector<ShownMessage> shown_;
    std::function<void(const ShownMessage&)> beforeAnswer_;
    QTimer timer_;
};

// Chooses an entry of the next popup menu by the captions on the way to it ({"Diğer İşlemler", "Not
// Defteri"}); an empty path closes the popup without a choice.
class PopupAnswerer : public QObject {
public:
    explicit PopupAnswerer(std::vector<std::string> path);
    ~PopupAnswerer() override;

    bool Answered() const { return answered_; }
    // The captions of the top level of the popup, separators as "-".
    const std::vector<std::string>& TopCaptions() const { return top_; }

private:
    void Poll();
    std::vector<std::string> path_;
    std::vector<std::string> top_;
    QTimer timer_;
    bool answered_ = false;
    std::size_t depth_ = 0;
    const QObject* opened_ = nullptr; // the level already walked
};

} // namespace tavlo::test
