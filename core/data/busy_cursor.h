#pragma once

// The register rebuild shows the wait cursor while it runs. Cursors belong to the window layer, which sits
// above this one, so the window layer hands in the function that switches them; until it does, nothing is
// shown. The hook is called with true before the rebuild and with false after it, and redisplays the
// open window itself.
using BusyCursorHook = void (*)(bool busy);

void SetBusyCursorHook(BusyCursorHook hook);

// Calls the hook when one is set.
void ShowBusyCursor(bool busy);
