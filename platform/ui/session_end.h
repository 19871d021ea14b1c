#pragma once

namespace platform::ui {

// The end of the desktop session reaches this program as SIGTERM or SIGHUP (and as the session manager's
// commit-data request where there is one). Killed by the signal, the program would skip its stop steps and
// lose the window position and the preserved globals; instead the signal is carried into the event loop
// and every running window closes as on the user's close.
//
// Installs the signal handlers once; the application object calls it.
void InstallSessionEndBridge();

// Closes the popups and message boxes that wait for the user (as Escape does) and posts the close event to
// every window whose loop runs; a window whose loop starts later closes at once.
void EndSession();

// True once the session has begun to end.
bool SessionEnding();

} // namespace platform::ui
