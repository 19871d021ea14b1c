#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <limits>
#include <string_view>

#include <QWidget>

namespace platform::ui {
class WindowController;
}

// The font zoom of one control: Ctrl + wheel, and Ctrl with plus, minus or 0 (main keyboard or keypad),
// change the control's font one point per wheel notch. An event filter on the control (and on its viewport,
// where a scrolling control takes the wheel) sees those events before the control does.
class ControlZoomClass : public QObject {
    Q_OBJECT
public:
    ControlZoomClass();
    ~ControlZoomClass() override;

    int32_t FEQ = 0;          // the control's number in its window
    int32_t INFOFEQ = 0;      // control that shows the zoom percentage; 0 none
    int32_t ORIGFONTSIZE = 0; // the font size at Init: the 100 % base
    int16_t TOTALSTEPS = 0;   // net steps since Init, positive = larger
    int32_t ISENABLED = 1;    // 0: the events pass through untouched
    int32_t MINFONTSIZE = 6;
    int32_t MAXFONTSIZE = std::numeric_limits<int32_t>::max();

    // The control of the window by use name; a missing control leaves the object inert.
    virtual void Init(platform::ui::WindowController& window, std::string_view control);
    // Removes the event filter.
    virtual void Kill();
    virtual void Reset();
    // Sends |n| Ctrl + wheel notches to the control, each taking the path of a real one.
    virtual void ZoomSteps(int16_t n);
    virtual int16_t GetSteps() const;
    virtual void SetInfoControl(int32_t control);
    virtual void UpdateInfo();
    virtual void ShowPercent(double value);
    // amount in wheel units (120 a notch); answers 0.
    virtual int Zoom(int16_t amount);

    QWidget* Widget() const { return widget_; }

protected:
    // Installs the filter on the widget; used by the Init of derived classes.
    void Attach(platform::ui::WindowController& window, QWidget* widget, int32_t feq);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> widget_;
    QPointer<QWidget> filtered_; // the viewport of a scrolling control, else the control
    platform::ui::WindowController* window_ = nullptr;
};
