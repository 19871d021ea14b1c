/*
 * Stores a single cursor hook and forwards ShowBusyCursor calls to it while one is set.
 */
#include "core/data/busy_cursor.h"

namespace {
BusyCursorHook busyCursorHook = nullptr;
}

void SetBusyCursorHook(BusyCursorHook hook) {
    busyCursorHook = hook;
}

void ShowBusyCursor(bool busy) {
    if (busyCursorHook)
        busyCursorHook(busy);
}
