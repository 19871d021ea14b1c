#pragma once

// A window with a list, a text field and a percentage field, in the fonts the zoom tests start from.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QWheelEvent>

#include "platform/ui/window_controller.h"

namespace zoom_test {

using namespace platform::ui;

inline WindowSpec ZoomWindow(int listPoints) {
    WindowSpec spec;
    spec.caption = "Zoom";
    spec.width = 200;
    spec.height = 150;
    spec.font = FontSpec{"DejaVu Sans", 9, 400, kNoColour};
    spec.controls = {
        ControlSpec("?LIST", ControlKind::List, 2, 2, 100, 100, "Firma Adı")
            .WithFont(FontSpec{"DejaVu Sans", listPoints, 700, kNoColour}),
        ControlSpec("?PRM:DEGER", ControlKind::Text, 105, 2, 90, 100),
        ControlSpec("?PERCENT", ControlKind::Prompt, 2, 110, 40, 10),
    };
    return spec;
}

// A real wheel event with the given amount, as the mouse delivers it (to a scrolling control's viewport).
inline void Wheel(QWidget* control, int amount, Qt::KeyboardModifiers modifiers) {
    QWidget* target = control;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        target = area->viewport();
    }
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, amount), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

inline int Points(const QWidget* control) {
    return control->font().pointSize();
}

} // namespace zoom_test
