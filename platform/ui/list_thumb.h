#pragma once

// The scroll thumb of a BrowseList, private to the list. The table view's own scroll bar would know only the
// rows it holds (one page) and is never shown; the thumb takes its place beside the rows and speaks for the
// whole list: it shows where the shown page stands and turns the user's moves into events for the list
// controller.
#include <QScrollBar>
#include <functional>

namespace platform::ui {

inline constexpr int kThumbRange = 1000; // the thumb's places, top to bottom

class ListThumb : public QScrollBar {
public:
    explicit ListThumb(QWidget* parent);

    // Moves the thumb without an event; during a drag the place waits until the thumb is let go.
    void Show(int place);
    int Dragged() const { return dragged_; }

    std::function<void(int action)> onAction; // a step, a page or a drag (QAbstractSlider::SliderAction)

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    int dragged_ = 0;
    int waiting_ = -1; // the place shown once the drag ends
};

} // namespace platform::ui
