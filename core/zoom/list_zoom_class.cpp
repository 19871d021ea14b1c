/*
 * Extends the control zoom to lists. After the base class changes the font, a BrowseList's row
 * height, admitted column widths and row style font sizes are scaled by the ratio of the new size
 * to the old one.
 */
#include "core/zoom/list_zoom_class.h"

#include <QComboBox>
#include <QHeaderView>
#include <cmath>

#include "platform/ui/browse_list.h"
#include "platform/ui/window_controller.h"

namespace {

int Scaled(int value, double factor) {
    return int(std::lround(value * factor));
}

} // namespace

void ListZoomClass::Init(platform::ui::WindowController& window, std::string_view control) {
    QWidget* widget = window.Control(control);
    // Without Attach, widget_ stays null and every Zoom answers 0 at once.
    if (qobject_cast<QAbstractItemView*>(widget) == nullptr && qobject_cast<QComboBox*>(widget) == nullptr) {
        return;
    }
    Attach(window, widget, window.ControlNumber(control));
}

int ListZoomClass::Zoom(int16_t amount) {
    QWidget* widget = Widget();
    if (widget == nullptr) {
        return 0;
    }
    const int before = widget->font().pointSize();
    ControlZoomClass::Zoom(amount);
    const int after = widget->font().pointSize();
    auto* list = qobject_cast<platform::ui::BrowseList*>(widget);
    // A refused or zero step, a font without a point size, or a drop-down list that is not a
    // BrowseList scales nothing more.
    if (after == before || before <= 0 || list == nullptr) {
        return 0;
    }
    // Each zoom scales the present values, so zooming in and out again may differ by a unit from the start.
    const double factor = double(after) / before;
    list->SetRowHeight(Scaled(list->RowHeight(), factor));
    // Columns are counted from 1 for IncludeColumn but from 0 for the width calls.
    for (int column = 1; column <= list->ColumnCount(); ++column) {
        if (IncludeColumn(column, factor) != 0) {
            list->setColumnWidth(column - 1, Scaled(list->columnWidth(column - 1), factor));
        }
    }
    for (int number = 1; number <= platform::ui::kMaxRowStyles; ++number) {
        platform::ui::RowStyle style = list->Style(number);
        // The styles are read in number order, and the first one with size 0 ends the scan, so
        // later styles are left unscaled.
        if (style.size == 0) {
            break;
        }
        style.size = Scaled(style.size, factor);
        list->SetStyle(number, style);
    }
    return 0;
}

int ListZoomClass::IncludeColumn(int /*column*/, double /*factor*/) {
    return 1;
}
