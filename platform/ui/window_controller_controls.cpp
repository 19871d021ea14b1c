// The control operations of WindowController: lookup by use name, state, texts, bound variables, the status
// bar, the timer and the alerted keys.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "platform/ui/controller_window.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window_controller.h"

namespace platform::ui {

// A linear search in layout order using SameName; with duplicate names the first entry wins, and
// every lookup by name below goes through it.
const WindowController::ControlEntry* WindowController::Find(std::string_view useName) const {
    for (const auto& entry : entries_) {
        if (SameName(entry->spec->useName, useName)) {
            return entry.get();
        }
    }
    return nullptr;
}

QWidget* WindowController::Control(std::string_view useName) const {
    const ControlEntry* entry = Find(useName);
    return entry == nullptr ? nullptr : entry->widget;
}

// Counts from 1 in layout order so that 0 can mean unknown; the third control answers 3.
int WindowController::ControlNumber(std::string_view useName) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (SameName(entries_[i]->spec->useName, useName)) {
            return int(i) + 1;
        }
    }
    return 0;
}

std::string WindowController::UseNameOf(const QWidget* widget) const {
    // Walks up the parent chain, so a child widget inside a composite control maps to that
    // control; the nearest registered ancestor wins.
    for (const QObject* object = widget; object != nullptr; object = object->parent()) {
        for (const auto& entry : entries_) {
            if (entry->widget == object) {
                return entry->spec->useName;
            }
        }
    }
    return {};
}

QWidget* WindowController::Window() const {
    return window_.get();
}

QWidget* WindowController::ClientArea() const {
    return window_->Client();
}

void WindowController::Enable(std::string_view control) {
    // An unknown name is ignored, as it is by Disable, Hide, Unhide and Select.
    if (QWidget* widget = Control(control)) {
        widget->setEnabled(true);
    }
}

void WindowController::Disable(std::string_view control) {
    if (QWidget* widget = Control(control)) {
        widget->setEnabled(false);
    }
}

void WindowController::Hide(std::string_view control) {
    if (QWidget* widget = Control(control)) {
        widget->hide();
    }
}

void WindowController::Unhide(std::string_view control) {
    if (QWidget* widget = Control(control)) {
        widget->show();
    }
}

bool WindowController::IsEnabled(std::string_view control) const {
    const QWidget* widget = Control(control);
    // An unknown control counts as disabled.
    return widget != nullptr && widget->isEnabled();
}

void WindowController::Select(std::string_view control) {
    if (QWidget* widget = Control(control)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void WindowController::SetText(std::string_view control, std::string_view text) {
    QWidget* widget = Control(control);
    const QString value = ToQ(text);
    // An unknown control or an unlisted widget type is left unchanged; check boxes and push
    // buttons both take the QAbstractButton branch.
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        entry->setText(value);
        // The cursor goes back to 0 so a long text shows its beginning.
        entry->setCursorPosition(0);
    } else if (auto* field = qobject_cast<QPlainTextEdit*>(widget)) {
        field->setPlainText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // On a non-editable combo this only selects a matching item, if one exists.
        combo->setCurrentText(value);
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        // The text is read as an integer; text that is not one sets 0.
        bar->setValue(value.toInt());
    }
}

std::string WindowController::Text(std::string_view control) const {
    const QWidget* widget = Control(control);
    QString value;
    // The same type order as SetText; an unknown control or unlisted type answers an empty string.
    if (auto* entry = qobject_cast<const QLineEdit*>(widget)) {
        value = entry->text();
    } else if (auto* field = qobject_cast<const QPlainTextEdit*>(widget)) {
        value = field->toPlainText();
    } else if (auto* label = qobject_cast<const QLabel*>(widget)) {
        value = label->text();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        value = button->text();
    } else if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        value = combo->currentText();
    } else if (auto* bar = qobject_cast<const QProgressBar*>(widget)) {
        value = QString::number(bar->value());
    }
    return value.toStdString();
}

void WindowController::Bind(std::string_view control, std::string* value) {
    // Binding a name again replaces its pointer. Keys are compared exactly, so names differing
    // only in case make separate bindings. The pointer must stay valid while bound.
    bound_[std::string(control)] = value;
}

void WindowController::SyncRecord() {
    for (const auto& [control, value] : bound_) {
        // Disabled controls leave their variable untouched; the takers update their records after
        // every variable is copied.
        if (const QWidget* widget = Control(control); widget != nullptr && widget->isEnabled()) {
            *value = Text(control);
        }
    }
    for (EventTaker* taker : takers_) {
        taker->OnSyncRecord();
    }
}

void WindowController::Refresh(bool force) {
    Display();
    for (EventTaker* taker : takers_) {
        taker->OnRefresh(force);
    }
}

void WindowController::Display(std::string_view control) {
    for (const auto& [name, value] : bound_) {
        // SameName ignores ASCII case, so every binding whose name matches in any case is
        // displayed.
        if (SameName(name, control)) {
            SetText(name, *value);
        }
    }
}

void WindowController::Display() {
    for (const auto& [name, value] : bound_) {
        SetText(name, *value);
    }
}

namespace {

// The inverse of the dialog-unit scaling, exact for every position that came from dialog units: a pixel
// value p came from the smallest unit count u with u * size / quarter >= p.
int UnitsOf(int pixels, int size, int quarter) {
    // Rounds up. With size 8 and quarter 4, unit 10 gives pixel 20, and (20*4+7)/8 = 10 again;
    // pixel 21 gives 11. A size of 0 or less answers 0.
    return size <= 0 ? 0 : (pixels * quarter + size - 1) / size;
}

} // namespace

QRect WindowController::ControlPosition(std::string_view control) const {
    const QWidget* widget = Control(control);
    if (widget == nullptr) {
        return {};
    }
    const QRect g = widget->geometry();
    // Horizontal units are quarters of the average character width and vertical units eighths of
    // the font height, hence 4 and 8.
    return QRect(UnitsOf(g.x(), units_.averageWidth, 4), UnitsOf(g.y(), units_.height, 8),
                 UnitsOf(g.width(), units_.averageWidth, 4), UnitsOf(g.height(), units_.height, 8));
}

void WindowController::SetWindowHeight(int units) {
    // The status bar is added so the units count the client area only, matching WindowHeight.
    const int pixels = units_.Y(units) + window_->StatusBarHeight();
    if (spec_.resizable) {
        // The minimum height is only lowered, never raised, so a height below the designed size
        // can take effect.
        window_->setMinimumHeight(std::min(window_->minimumHeight(), pixels));
        window_->resize(window_->width(), pixels);
    } else {
        window_->setFixedHeight(pixels);
    }
}

int WindowController::WindowHeight() const {
    // With a font height of 16, a 220-pixel window and a 20-pixel status bar give (200*8+15)/16 =
    // 100 units.
    return UnitsOf(window_->height() - window_->StatusBarHeight(), units_.height, 8);
}

void WindowController::SetCaption(std::string_view caption) {
    window_->setWindowTitle(ToQ(caption));
}

std::string WindowController::Caption() const {
    return window_->windowTitle().toStdString();
}

void WindowController::SetStatusText(int zone, std::string_view text) {
    // When StatusZone gives no label for the zone, the text is dropped.
    if (QLabel* label = window_->StatusZone(zone)) {
        label->setText(ToQ(text));
    }
}

std::string WindowController::StatusText(int zone) const {
    const QLabel* label = window_->StatusZone(zone);
    return label == nullptr ? std::string() : label->text().toStdString();
}

void WindowController::SetPanelColours(std::string_view control, int32_t fill, int32_t gradientEnd, int gradientType) {
    // ControlAs answers nullptr unless the control is a GradientPanel, so other controls are left
    // alone.
    if (auto* panel = ControlAs<GradientPanel>(control)) {
        panel->SetColours(fill, gradientEnd, gradientType);
    }
}

void WindowController::SetTimer(int hundredths) {
    // A negative period counts as 0 and stops the timer; 50 hundredths start a 500 ms period.
    timer_ = std::max(0, hundredths);
    if (timer_ == 0) {
        timerObject_->stop();
    } else {
        timerObject_->start(timer_ * 10);
    }
}

std::size_t WindowController::PendingEvents(EventKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(queue_.begin(), queue_.end(), [kind](const Event& event) { return event.kind == kind; }));
}

// A slow handler must not let timer events pile up: one waiting is enough.
void WindowController::TimerFired() {
    if (PendingEvents(EventKind::Timer) == 0) {
        Post(EventKind::Timer);
    }
}

void WindowController::AlertKey(int keyCode) {
    alerts_.emplace_back(std::string(), keyCode);
}

void WindowController::AlertKey(std::string_view control, int keyCode) {
    alerts_.emplace_back(std::string(control), keyCode);
}

bool WindowController::IsAlerted(std::string_view control, int keyCode) const {
    return std::any_of(alerts_.begin(), alerts_.end(), [&](const auto& alert) {
        // An empty control matches only window-wide alerts; a named control matches only its own
        // alerts, not window-wide ones.
        return alert.second == keyCode && (control.empty() ? alert.first.empty() : SameName(alert.first, control));
    });
}

void WindowController::AddTaker(EventTaker* taker) {
    // Adding a taker twice keeps one entry, so it sees each event once.
    if (std::find(takers_.begin(), takers_.end(), taker) == takers_.end()) {
        takers_.push_back(taker);
    }
}

void WindowController::RemoveTaker(EventTaker* taker) {
    // OnEvent and the destructor loop over copies of takers_, so a taker may remove itself from
    // inside TakeEvent or OnWindowDestroyed.
    std::erase(takers_, taker);
}

void WindowController::AttachResizer(WindowResizer* resizer) {
    // Only the pointer is kept. A later call replaces it, and nullptr detaches it, which
    // OnWindowResized checks for.
    resizer_ = resizer;
}

void WindowController::AttachToolbar(ToolbarManager* toolbar) {
    toolbar_ = toolbar;
}

} // namespace platform::ui
