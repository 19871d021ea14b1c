#pragma once

#include <string>

namespace platform::ui {

// Levels that the window operations answer.
inline constexpr int kLevelGoOn = 0;
inline constexpr int kLevelRefuse = 3;
inline constexpr int kLevelHandled = 5;

// Responses of a window's Execute.
inline constexpr int kResponseCompleted = 1;
inline constexpr int kResponseCancelled = 2;

enum class EventKind {
    None,
    // field events (control set)
    Accepted,     // a button pressed, a list row chosen with Enter
    Selected,     // a control got the focus
    NewSelection, // a list's selected row changed
    AlertKey,     // an alerted key or mouse click on the control, or on the window when control is empty
    ScrollUp,     // list: one row up beyond the first shown row
    ScrollDown,   // list: one row down beyond the last shown row
    PageUp,
    PageDown,
    ScrollTop,
    ScrollBottom,
    Locate,     // list: a typed character for its locator (in `text`)
    ColumnEdge, // list: a double-click on the right edge of header column `column`
    // window events (control empty)
    OpenWindow,
    CloseWindow,
    Timer,
    // field event again, added last so that the numbering above stays
    HeaderClick, // list: a click on header column `column`; `key` holds the Ctrl/Shift modifiers
    ListResized, // list: a different number of rows fits into it now
    ThumbMoved,  // list: the user dragged its scroll thumb (BrowseList::TakeThumbPlace says where)
};

// One entry of a window's event queue. `control` is a use name such as "?LIST:3"; empty for window events.
struct Event {
    EventKind kind = EventKind::None;
    std::string control;
    int key = 0;      // the key code of an AlertKey event (keys.h)
    std::string text; // the typed character of a Locate event
    int column = 0;   // 1-based column of a ColumnEdge event
};

bool IsFieldEvent(const Event& event);

} // namespace platform::ui
