/*
 * Opens and closes the registers Firmalar, Prg and Yil of the calling thread, skipping any whose
 * manager pointer is null; the per-thread RegistersOpen flag makes a close with no open before it
 * do nothing.
 */
#include "core/data/registers.h"

#include "core/data/file_managers.h"

thread_local bool RegistersOpen = false;

namespace {

void OpenOne(platform::store::FileManager* file) {
    if (!file)
        return;
    // The one-time initialisation first, so the store has the keys before the open.
    file->EnsureOpen(platform::store::kEnsureInitOnly);
    file->OpenFile();
    file->EnsureOpen(2);
}

void CloseOne(platform::store::FileManager* file) {
    if (file)
        file->CloseFile();
}

} // namespace

int OpenRegisters() {
    OpenOne(Access_Firmalar);
    OpenOne(Access_Prg);
    OpenOne(Access_Yil);
    RegistersOpen = true;
    return 0;
}

int CloseRegisters() {
    // A second close, or a close before any open, returns here without touching the managers.
    if (!RegistersOpen)
        return 0;
    CloseOne(Access_Firmalar);
    CloseOne(Access_Prg);
    CloseOne(Access_Yil);
    RegistersOpen = false;
    return 0;
}
