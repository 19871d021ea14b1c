#pragma once

// Empties the registers Firmalar, Prg and Yil of this thread and fills them again from the folder tree
// below the program folder (the short form of the current folder when no program folder is set): one
// folder per firm, in it one per module key, in that one per year. Reports nothing: a folder that cannot
// be read contributes no entries, and names that clash in a register's key are dropped silently. Uses the
// shared FilesQueue, so it must not run while another walk over that list is in progress.
void RefreshRegisters();
