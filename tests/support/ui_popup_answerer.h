#pragma once

// Chooses entries of the popup menus that code under test opens. It works on the real widgets: a timer finds the
// open popup and walks it with the keyboard to the entry whose captions the test named.

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <string>
#include <vector>

namespace tavlo::test {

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
