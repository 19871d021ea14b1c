#pragma once

#include <QPointer>
#include <QWidget>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog_units.h"
#include "platform/ui/events.h"
#include "platform/ui/layout.h"

class QEventLoop;
class QTimer;

namespace platform::ui {

class ControllerWindow;
class WindowResizer;
class ToolbarManager;

// Something that sees every event of a window before the window's own handling: list controllers, list
// popups, column sizers. TakeEvent answers true when it handled the event, which then ends there.
class EventTaker {
public:
    virtual bool TakeEvent(const Event& event) = 0;
    // The window's SyncRecord and Refresh reach every taker.
    virtual void OnSyncRecord() {}
    virtual void OnRefresh(bool /*force*/) {}
    // The window goes away before its taker: the taker must forget it.
    virtual void OnWindowDestroyed() = 0;

protected:
    virtual ~EventTaker() = default;
};

// A window of the system. The widget is built from the layout table at construction (hidden); Execute runs
// Setup, the event loop unless Setup refused, and Shutdown, and answers the response (1 completed,
// 2 cancelled; 2 when none was set). Qt signals only post events into the window's queue; the loop hands them
// to OnEvent one at a time, so a handler may open another window modally (a nested loop) without the events of
// this window being handled meanwhile.
class WindowController {
public:
    explicit WindowController(const WindowSpec& spec);
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;
    virtual ~WindowController();

    // The overridable operations; derived windows call the base first, as the class library's windows do.
    virtual int Execute();
    virtual int Setup();     // 0 go on; 3 keeps the window from opening
    virtual int Shutdown();  // 0 the first time, 1 when already shut down
    virtual int EventLoop(); // posts the window-opened event, then handles events until the window closes
    virtual int RunForm(int number, int request); // the base opens no form and answers 2
    virtual void RegisterAlertKeys();
    virtual int OnEvent(const Event& event); // takers first, then OnWindowEvent or OnFieldEvent/OnAccepted/OnSelected
    virtual int OnAccepted(const Event& event);   // a button's action (AttachButtonAction)
    virtual int OnFieldEvent(const Event& event); // every event of a control
    virtual int OnSelected(const Event& event);
    virtual int OnWindowEvent(const Event& event); // the close event ends the loop

    // Queueing events.
    void Post(EventKind kind, std::string_view control = {});
    void Post(const Event& event);
    // Pressing a button: posts Accepted when the control exists and is enabled.
    void PressButton(std::string_view control);
    void PostClose();
    // Posts the close event to every window whose loop runs, the innermost first: each then closes as on
    // the user's close, and a window that opened another one closes once that one has returned.
    static void CloseRunningWindows();
    // The widget of the innermost window whose loop runs, the one a message of the moment belongs to;
    // nullptr when no loop runs.
    static QWidget* InnermostWindow();
    // The event being handled (kind None outside the loop).
    const Event& CurrentEvent() const { return current_; }
    std::size_t PendingEvents() const { return queue_.size(); }
    // The waiting events of one kind.
    std::size_t PendingEvents(EventKind kind) const;

    void SetResponse(int response) { response_ = response; }
    int Response() const { return response_; }
    // Pressing control sets the response and closes the window.
    void AttachButtonAction(std::string_view control, int response);

    // Opens the window: shows it, lays the controls out. Opened() stays true afterwards.
    virtual void ShowWindow();
    bool Opened() const { return opened_; }
    bool Running() const { return running_; }

    // Record exchange with bound variables: SyncRecord copies what the user typed into the variables and lets
    // every taker that keeps a record (list controllers) update it; Display copies variables into the
    // controls. Refresh redisplays everything; force makes the list controllers reload their pages.
    void Bind(std::string_view control, std::string* value);
    virtual void SyncRecord();
    virtual void Refresh(bool force);
    void Display(std::string_view control);
    void Display(); // every control

    // Controls by use name ("?LIST:3"), compared without regard to ASCII case.
    QWidget* Control(std::string_view useName) const;
    template <class W> W* ControlAs(std::string_view useName) const { return qobject_cast<W*>(Control(useName)); }
    int ControlNumber(std::string_view useName) const;  // 1-based layout order, 0 unknown
    std::string UseNameOf(const QWidget* widget) const; // the widget or the control it belongs to
    const std::vector<ControlSpec>& Controls() const { return spec_.controls; }
    const WindowSpec& Spec() const { return spec_; }

    void Enable(std::string_view control);
    void Disable(std::string_view control);
    void Hide(std::string_view control);
    void Unhide(std::string_view control);
    bool IsEnabled(std::string_view control) const;
    void Select(std::string_view control); // moves the focus; the control then gets a Selected event
    void SetText(std::string_view control, std::string_view text);
    std::string Text(std::string_view control) const;

    // A control's place and size now, in dialog units of the window font (the layout's own numbers while the
    // control has not moved); an empty rectangle for an unknown control.
    QRect ControlPosition(std::string_view control) const;
    // The window's height in dialog units (status bar not counted); a window of fixed size keeps it fixed.
    void SetWindowHeight(int units);
    int WindowHeight() const;

    void SetCaption(std::string_view caption);
    std::string Caption() const;
    void SetStatusText(int zone, std::string_view text); // zone counted from 1
    std::string StatusText(int zone) const;
    // Gradient type 5 is the diagonal gradient; 0 a plain fill. Colours are 0xBBGGRR, -1 none.
    void SetPanelColours(std::string_view control, int32_t fill, int32_t gradientEnd, int gradientType);

    // The window timer in hundredths of a second; 0 stops it. Each period posts one Timer event (never more
    // than one waiting in the queue).
    void SetTimer(int hundredths);
    int Timer() const { return timer_; }

    // Alerted keys reach the window as AlertKey events: on the window (any control focused) or on one control.
    void AlertKey(int keyCode);
    void AlertKey(std::string_view control, int keyCode);
    bool IsAlerted(std::string_view control, int keyCode) const;

    void AddTaker(EventTaker* taker);
    void RemoveTaker(EventTaker* taker);
    void AttachResizer(WindowResizer* resizer);
    void AttachToolbar(ToolbarManager* toolbar);
    ToolbarManager* Toolbar() const { return toolbar_; }

    QWidget* Window() const;
    QWidget* ClientArea() const; // the part of the window above the status bar, parent of the controls
    const DialogUnits& Units() const { return units_; }
    // The window's client area of its designed size, in pixels (status bar included).
    QSize DesignSize() const;

private:
    friend class ControllerWindow;
    void BuildControls();
    void Dispatch(const Event& event);
    void OnUserClose();
    void OnWindowResized();
    void TimerFired();
    struct ControlEntry {
        const ControlSpec* spec;
        QWidget* widget;
    };
    const ControlEntry* Find(std::string_view useName) const;

    WindowSpec spec_;
    DialogUnits units_;
    std::unique_ptr<ControllerWindow> window_;
    std::vector<std::unique_ptr<ControlEntry>> entries_;
    std::deque<Event> queue_;
    Event current_;
    std::vector<EventTaker*> takers_;
    std::vector<std::pair<std::string, int>> buttonActions_;
    std::vector<std::pair<std::string, int>> alerts_; // use name (empty = window), key code
    std::map<std::string, std::string*> bound_;
    QEventLoop* wait_ = nullptr;
    QTimer* timerObject_ = nullptr;
    WindowResizer* resizer_ = nullptr;
    ToolbarManager* toolbar_ = nullptr;
    int timer_ = 0;
    int response_ = 0;
    bool opened_ = false;
    bool running_ = false;
    bool closing_ = false;
    bool shutDown_ = false;
};

} // namespace platform::ui
