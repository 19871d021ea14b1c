#pragma once

namespace platform::ui {

// The wait cursor over every window of the program while busy work runs. Calls nest: each SetWaitCursor needs
// its SetDefaultCursor.
void SetWaitCursor();
void SetDefaultCursor();
// The form of a busy-cursor hook: true shows the wait cursor, false takes it back and repaints the windows.
void ShowWaitCursor(bool busy);

} // namespace platform::ui
