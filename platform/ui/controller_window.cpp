#include "platform/ui/controller_window.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/ui/keys.h"
#include "platform/ui/window_controller.h"

namespace platform::ui {
namespace {

// Pixels either side of a header section's right edge that count as the edge, as the header's own resize
// zone does.
constexpr int kEdgeZone = 4;

} // namespace

ControllerWindow::ControllerWindow(WindowController& controller) : controller_(controller) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new QWidget(this);
    statusBar_ = new QWidget(this);
    auto* zones = new QHBoxLayout(statusBar_);
    zones->setContentsMargins(2, 1, 2, 1);
    zones->setSpacing(2);
    statusBar_->hide();
    layout->addWidget(client_, 1);
    layout->addWidget(statusBar_, 0);
    installEventFilter(this);
}

void ControllerWindow::SetStatusZones(const std::vector<int>& widths) {
    auto* layout = static_cast<QHBoxLayout*>(statusBar_->layout());
    for (int width : widths) {
        auto* zone = new QLabel(statusBar_);
        zone->setFrameShape(QFrame::Panel);
        zone->setFrameShadow(QFrame::Sunken);
        if (width >= 0) {
            zone->setFixedWidth(width);
            layout->addWidget(zone, 0);
        } else {
            zone->setMinimumWidth(0);
            layout->addWidget(zone, 1);
        }
        zones_.push_back(zone);
    }
    statusBar_->setVisible(!widths.empty());
}

QLabel* ControllerWindow::StatusZone(int zone) const {
    if (zone < 1 || zone > int(zones_.size())) {
        return nullptr;
    }
    return zones_[zone - 1];
}

int ControllerWindow::StatusBarHeight() const {
    return zones_.empty() ? 0 : statusBar_->sizeHint().height();
}

void ControllerWindow::Watch(QWidget* widget) {
    widget->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->installEventFilter(this);
    }
    if (auto* table = qobject_cast<QTableView*>(widget)) {
        table->horizontalHeader()->viewport()->installEventFilter(this);
    }
}

// Closing by the frame's button or by the system becomes the window's close event; the loop closes the
// widget itself when that event has been handled.
void ControllerWindow::closeEvent(QCloseEvent* event) {
    if (allowClose) {
        event->accept();
        return;
    }
    event->ignore();
    controller_.OnUserClose();
}

void ControllerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    controller_.OnWindowResized();
}

QWidget* ControllerWindow::ControlOf(QObject* watched) const {
    for (QObject* object = watched; object != nullptr && object != this; object = object->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->parentWidget() == client_) {
            return widget;
        }
    }
    return nullptr;
}

bool ControllerWindow::FilterKey(QObject* watched, QKeyEvent* event) {
    const int code = KeyCodeOf(event->key(), event->modifiers());
    if (controller_.IsAlerted({}, code)) {
        controller_.Post(Event{EventKind::AlertKey, {}, code, {}, 0});
        return true;
    }
    QWidget* control = ControlOf(watched);
    if (control == nullptr) {
        return watched == this && CancelOnEscape(event);
    }
    const std::string name = controller_.UseNameOf(control);
    if (controller_.IsAlerted(name, code)) {
        controller_.Post(Event{EventKind::AlertKey, name, code, {}, 0});
        return true;
    }
    return PressOnEnter(control, name, event) || MoveFocusOnTab(event) || CancelOnEscape(event);
}

namespace {

bool Plain(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

// Enter on a focused button presses it, as Space does; Enter anywhere else is the control's or the
// window's own (an entry's default button, a list's row).
bool ControllerWindow::PressOnEnter(QWidget* control, const std::string& name, QKeyEvent* event) {
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || !Plain(event)) {
        return false;
    }
    if (qobject_cast<QAbstractButton*>(control) == nullptr || !control->hasFocus()) {
        return false;
    }
    controller_.PressButton(name);
    return true;
}

// Escape presses the window's cancel or close button, when it has one that the user could press now.
bool ControllerWindow::CancelOnEscape(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || !Plain(event)) {
        return false;
    }
    for (const char* name : {"?CANCEL", "?CLOSE"}) {
        QWidget* button = controller_.Control(name);
        if (qobject_cast<QAbstractButton*>(button) != nullptr && button->isVisible() && button->isEnabled()) {
            controller_.PressButton(name);
            return true;
        }
    }
    return false;
}

// Tab and Shift+Tab, with or without Ctrl, go from control to control in the order of the window's layout
// whatever the control: a list would take them for its rows and a text field for a tab character otherwise,
// and a keyboard user could not leave it.
bool ControllerWindow::MoveFocusOnTab(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) != Qt::NoModifier) {
        return false;
    }
    if (event->key() == Qt::Key_Backtab) {
        return focusNextPrevChild(false);
    }
    if (event->key() == Qt::Key_Tab) {
        return focusNextPrevChild(!modifiers.testFlag(Qt::ShiftModifier));
    }
    return false;
}

bool ControllerWindow::FilterDoubleClick(QObject* watched, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return false;
    }
    QWidget* control = ControlOf(watched);
    if (control == nullptr) {
        return false;
    }
    const std::string name = controller_.UseNameOf(control);
    if (auto* table = qobject_cast<QTableView*>(control); table && watched == table->horizontalHeader()->viewport()) {
        QHeaderView* header = table->horizontalHeader();
        const int x = int(event->position().x());
        for (int column = 0; column < header->count(); ++column) {
            const int edge = header->sectionViewportPosition(column) + header->sectionSize(column);
            if (std::abs(x - edge) <= kEdgeZone) {
                controller_.Post(Event{EventKind::ColumnEdge, name, 0, {}, column + 1});
                return true;
            }
        }
        return false;
    }
    const int code = KeyCode(MouseLeft2, int(event->modifiers()));
    if (controller_.IsAlerted(name, code)) {
        controller_.Post(Event{EventKind::AlertKey, name, code, {}, 0});
        return true;
    }
    return false;
}

bool ControllerWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return FilterKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonDblClick:
        return FilterDoubleClick(watched, static_cast<QMouseEvent*>(event));
    case QEvent::FocusIn:
        if (QWidget* control = ControlOf(watched); control != nullptr && watched == control) {
            controller_.Post(EventKind::Selected, controller_.UseNameOf(control));
        }
        return false;
    default:
        return false;
    }
}

} // namespace platform::ui
