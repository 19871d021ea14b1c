/*
 * Builds a window from its layout spec and runs it as a queued event loop. The constructor creates
 * the widget and its controls, and connects each control's Qt signal to Post. Post only appends to
 * the window's queue and wakes the waiting QEventLoop if there is one. EventLoop adds the window
 * to the shared runningWindows list, then takes events off the front one at a time and hands them
 * to OnEvent until a CloseWindow event sets closing_. Execute runs Setup, EventLoop and Shutdown
 * in that order, and CloseRunningWindows and InnermostWindow read the same shared list.
 */
#include "platform/ui/window_controller.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "platform/ui/browse_list.h"
#include "platform/ui/control_factory.h"
#include "platform/ui/controller_window.h"
#include "platform/ui/icons.h"
#include "platform/ui/session_end.h"
#include "platform/ui/window_resizer.h"

namespace platform::ui {

namespace {

// Windows whose loop runs, the outermost first: a window opened meanwhile is modal.
std::vector<WindowController*> runningWindows;

} // namespace

WindowController::WindowController(const WindowSpec& spec)
    : spec_(spec), window_(std::make_unique<ControllerWindow>(*this)) {
    window_->setFont(FontOf(spec_.font, window_->font()));
    ApplyColours(*window_, spec_.font.colour, kNoColour);
    window_->setWindowTitle(QString::fromStdString(spec_.caption));
    window_->setWindowIcon(spec_.icon.empty() ? ProgramIcon() : IconByName(spec_.icon));
    // Dialog units are measured from the font set just above, so the font must be applied first.
    // Every size below (status zones, controls, DesignSize) is scaled by them.
    units_ = DialogUnitsOf(window_->font());
    std::vector<int> zones;
    for (int width : spec_.statusZones) {
        // A negative zone width is passed on as -1 unchanged; any other width counts in horizontal
        // dialog units and becomes pixels.
        zones.push_back(width < 0 ? -1 : units_.X(width));
    }
    window_->SetStatusZones(zones);
    BuildControls();
    window_->resize(DesignSize());
    // A resizable window may grow but never shrink below its designed size; otherwise the designed
    // size is fixed.
    if (spec_.resizable) {
        window_->setMinimumSize(DesignSize());
    } else {
        window_->setFixedSize(DesignSize());
    }
    // The timer is a child of the widget and only SetTimer starts it; each timeout goes through
    // TimerFired instead of posting directly.
    timerObject_ = new QTimer(window_.get());
    QObject::connect(timerObject_, &QTimer::timeout, window_.get(), [this] { TimerFired(); });
}

WindowController::~WindowController() {
    // Copied first, as OnEvent does, because a taker told of the destruction may call RemoveTaker
    // and change takers_ while the loop runs.
    const std::vector<EventTaker*> takers = takers_;
    for (EventTaker* taker : takers) {
        taker->OnWindowDestroyed();
    }
}

void WindowController::BuildControls() {
    QWidget* client = window_->Client();
    client->setFont(window_->font());
    for (const ControlSpec& spec : spec_.controls) {
        QWidget* widget = CreateControl(spec, client, units_);
        // Each entry points into spec_.controls, so that vector must not be resized while the
        // window lives; entries keep layout order, which ControlNumber counts from 1.
        entries_.push_back(std::make_unique<ControlEntry>(ControlEntry{&spec, widget}));
        // The use name is copied for the lambdas below, so a button click, Return in an entry, a
        // check-box click and a chosen combo item each reach OnAccepted by that name.
        const std::string name = spec.useName;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QObject::connect(button, &QPushButton::clicked, window_.get(),
                             [this, name] { Post(EventKind::Accepted, name); });
        } else if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
            QObject::connect(entry, &QLineEdit::returnPressed, window_.get(),
                             [this, name] { Post(EventKind::Accepted, name); });
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            QObject::connect(check, &QCheckBox::clicked, window_.get(),
                             [this, name] { Post(EventKind::Accepted, name); });
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QObject::connect(combo, &QComboBox::activated, window_.get(),
                             [this, name] { Post(EventKind::Accepted, name); });
        } else if (auto* list = qobject_cast<BrowseList*>(widget)) {
            // A browse list posts whole events of its own making rather than a bare Accepted.
            list->poster = [this](const Event& event) { Post(event); };
        }
        window_->Watch(widget);
    }
}

// For example, a client of 200×100 pixels and a 20-pixel status bar give 200×120; the width is
// unchanged.
QSize WindowController::DesignSize() const {
    const QSize client = units_.Size(spec_.width, spec_.height);
    return QSize(client.width(), client.height() + window_->StatusBarHeight());
}

int WindowController::Execute() {
    response_ = 0;
    // Shutdown runs even when Setup refused the loop, so Execute always closes the window and
    // stops the timer.
    if (Setup() == kLevelGoOn) {
        EventLoop();
    }
    Shutdown();
    // A response still 0 after the loop, as when the window closes with no button action, becomes
    // kResponseCancelled.
    return response_ == 0 ? kResponseCancelled : response_;
}

int WindowController::Setup() {
    shutDown_ = false;
    closing_ = false;
    return kLevelGoOn;
}

int WindowController::Shutdown() {
    if (shutDown_) {
        return 1;
    }
    shutDown_ = true;
    timerObject_->stop();
    // The flag is raised only around this one close and lowered right after, so it stays false for
    // every close outside Shutdown.
    window_->allowClose = true;
    window_->close();
    window_->allowClose = false;
    return kLevelGoOn;
}

int WindowController::EventLoop() {
    if (!opened_) {
        ShowWindow();
    }
    running_ = true;
    // Pushed after ShowWindow, so ShowWindow sees only the windows opened before this one and
    // makes this window modal when any of them runs.
    runningWindows.push_back(this);
    // push_front puts OpenWindow ahead of any events posted before the loop began, for example by
    // Setup.
    queue_.push_front(Event{EventKind::OpenWindow, {}, 0, {}, 0});
    if (SessionEnding()) {
        // The session ended before this loop ran: the window opens only to close again.
        queue_.push_back(Event{EventKind::CloseWindow, {}, 0, {}, 0});
    }
    while (!closing_) {
        if (queue_.empty()) {
            // Each wait builds its own QEventLoop; Post quits it through wait_, so exec returns 0
            // as soon as an event is queued and the outer while handles it.
            QEventLoop wait;
            wait_ = &wait;
            const int ended = wait.exec();
            wait_ = nullptr;
            if (ended == -1) {
                // The application is quitting: no loop can run any more, so the window closes.
                queue_.push_back(Event{EventKind::CloseWindow, {}, 0, {}, 0});
            }
            continue;
        }
        // Taken off the queue before dispatch, so a handler that posts events or runs a nested
        // window leaves this event alone.
        Event event = std::move(queue_.front());
        queue_.pop_front();
        Dispatch(event);
    }
    // The window leaves the list only when its loop ends; for an outer window that is after any
    // window it opened has returned.
    std::erase(runningWindows, this);
    running_ = false;
    return kLevelGoOn;
}

void WindowController::Dispatch(const Event& event) {
    current_ = event;
    OnEvent(event);
    current_ = Event{};
}

int WindowController::RunForm(int /*number*/, int /*request*/) {
    return kResponseCancelled;
}

void WindowController::RegisterAlertKeys() {}

// The first taker that answers true ends handling with kLevelHandled. A field event goes to
// OnFieldEvent first, and any result other than kLevelGoOn keeps it from OnAccepted and
// OnSelected.
int WindowController::OnEvent(const Event& event) {
    const std::vector<EventTaker*> takers = takers_; // a taker may remove itself
    for (EventTaker* taker : takers) {
        if (taker->TakeEvent(event)) {
            return kLevelHandled;
        }
    }
    if (!IsFieldEvent(event)) {
        return OnWindowEvent(event);
    }
    if (const int level = OnFieldEvent(event); level != kLevelGoOn) {
        return level;
    }
    if (event.kind == EventKind::Accepted) {
        return OnAccepted(event);
    }
    if (event.kind == EventKind::Selected) {
        return OnSelected(event);
    }
    return kLevelGoOn;
}

// The first matching action wins. The close is only posted, so the loop ends after this event's
// handling has returned.
int WindowController::OnAccepted(const Event& event) {
    for (const auto& [control, response] : buttonActions_) {
        if (SameName(control, event.control)) {
            response_ = response;
            PostClose();
            break;
        }
    }
    return kLevelGoOn;
}

int WindowController::OnFieldEvent(const Event& /*event*/) {
    return kLevelGoOn;
}

int WindowController::OnSelected(const Event& /*event*/) {
    return kLevelGoOn;
}

int WindowController::OnWindowEvent(const Event& event) {
    // closing_ ends the while after this dispatch; events still queued behind the close are not
    // handled by this run of the loop.
    if (event.kind == EventKind::CloseWindow) {
        closing_ = true;
    }
    return kLevelGoOn;
}

void WindowController::Post(EventKind kind, std::string_view control) {
    Post(Event{kind, std::string(control), 0, {}, 0});
}

void WindowController::Post(const Event& event) {
    queue_.push_back(event);
    // wait_ is set only while the loop waits on an empty queue; quit makes exec answer 0, unlike
    // the -1 that means the application is quitting.
    if (wait_ != nullptr) {
        wait_->quit();
    }
}

void WindowController::PressButton(std::string_view control) {
    if (Control(control) != nullptr && IsEnabled(control)) {
        Post(EventKind::Accepted, control);
    }
}

void WindowController::PostClose() {
    Post(EventKind::CloseWindow);
}

void WindowController::CloseRunningWindows() {
    // Copied, because each window erases itself from the list when its loop ends.
    const std::vector<WindowController*> windows = runningWindows;
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        (*window)->PostClose();
    }
}

QWidget* WindowController::InnermostWindow() {
    return runningWindows.empty() ? nullptr : runningWindows.back()->Window();
}

void WindowController::OnUserClose() {
    PostClose();
}

void WindowController::OnWindowResized() {
    if (resizer_ != nullptr) {
        resizer_->Resize();
    }
}

void WindowController::AttachButtonAction(std::string_view control, int response) {
    buttonActions_.emplace_back(std::string(control), response);
}

void WindowController::ShowWindow() {
    // Any window opened while another loop runs becomes application modal; the first window does
    // not.
    if (!runningWindows.empty()) {
        window_->setWindowModality(Qt::ApplicationModal);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    opened_ = true;
    // Runs after show, so an attached resizer lays the controls out at the shown size.
    OnWindowResized();
}

} // namespace platform::ui
