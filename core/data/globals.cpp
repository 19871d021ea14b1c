/*
 * Defines the shared globals and the per-thread window request and response bytes, both starting
 * at 0.
 */
#include "core/data/globals.h"

Globals Glo;
std::vector<platform::os::DirectoryEntry> FilesQueue;

thread_local std::uint8_t NextWindowRequest = 0;
thread_local std::uint8_t LastWindowResponse = 0;

void ClearGlobals() {
    Glo = Globals{};
    FilesQueue.clear();
    FilesQueue.shrink_to_fit();
}
