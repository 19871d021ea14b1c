#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QLabel;

namespace platform::ui {

class WindowController;

// The top-level widget of a WindowController: the client area with the controls at their layout places and
// the status bar below it. It turns closing, resizing, alerted keys, double-clicks and focus changes into
// events of its controller.
class ControllerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ControllerWindow(WindowController& controller);

    QWidget* Client() const { return client_; }
    void SetStatusZones(const std::vector<int>& widths); // pixels; -1 variable
    QLabel* StatusZone(int zone) const;                  // 1-based; nullptr when missing
    int StatusBarHeight() const;
    // Sends the events of a control's widget (and of its viewport and header) through this window's filter.
    void Watch(QWidget* widget);
    bool allowClose = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterKey(QObject* watched, class QKeyEvent* event);
    bool MoveFocusOnTab(class QKeyEvent* event);
    bool PressOnEnter(QWidget* control, const std::string& name, class QKeyEvent* event);
    bool CancelOnEscape(class QKeyEvent* event);
    bool FilterDoubleClick(QObject* watched, class QMouseEvent* event);
    QWidget* ControlOf(QObject* watched) const;

    WindowController& controller_;
    QWidget* client_;
    QWidget* statusBar_;
    std::vector<QLabel*> zones_;
};

} // namespace platform::ui
