#pragma once

#include "core/zoom/control_zoom_class.h"

// The zoom of a list: with the font it scales the row height, the widths of the columns that IncludeColumn
// admits and the font sizes of the row styles, each by new size / old size, rounded half away from zero.
class ListZoomClass : public ControlZoomClass {
    Q_OBJECT
public:
    // Only a list or a drop-down list is zoomed; any other control leaves the object inert.
    void Init(platform::ui::WindowController& window, std::string_view control) override;
    int Zoom(int16_t amount) override;
    // Whether column (1-based) takes part in a zoom by factor; the base admits every column.
    virtual int IncludeColumn(int column, double factor);
};
