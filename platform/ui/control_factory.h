#pragma once

#include <QFont>

#include "platform/ui/dialog_units.h"
#include "platform/ui/layout.h"

class QWidget;

namespace platform::ui {

// The widget of one layout row, placed in dialog units of the window font, with its own font, colours, tip
// and icon. Signals are connected by the window controller.
QWidget* CreateControl(const ControlSpec& spec, QWidget* parent, const DialogUnits& units);

// A font of a layout: face, size and weight over the base font; the colour is applied to the palette.
QFont FontOf(const FontSpec& spec, const QFont& base);
void ApplyColours(QWidget& widget, int32_t text, int32_t background);

} // namespace platform::ui
