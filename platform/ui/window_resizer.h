#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace platform::ui {

class WindowController;

// Moves and sizes the controls of a window with the window. The default strategies: panels, lists and
// multi-line texts grow in both directions, entries and progress bars grow in width, buttons and prompts keep
// their size; every control keeps its place relative to the window's size.
class WindowResizer {
public:
    virtual ~WindowResizer() = default;

    // minimum: smallest window size (the designed size when empty); maximum: none when empty.
    void Setup(WindowController& window, QSize minimum = {}, QSize maximum = {});
    void ApplyDefaultStrategies();
    // Lays the controls out for the window's present size.
    virtual void Resize();

private:
    struct Placed {
        QWidget* widget;
        QRect design;
        bool growWidth;
        bool growHeight;
    };
    WindowController* window_ = nullptr;
    QSize design_;
    std::vector<Placed> placed_;
};

class DefaultStrategyResizer : public WindowResizer {
public:
    // Setup with the designed size as the minimum, the default strategies, attached to the window.
    void Init(WindowController& window);
};

} // namespace platform::ui
