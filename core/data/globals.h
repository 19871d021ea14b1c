#pragma once

#include "platform/os/directory.h"

#include <cstdint>
#include <string>
#include <vector>

// The program-wide settings the windows, the launch and the maintenance tools share. Texts hold at
// most the stated number of characters (the fixed buffers of the file formats they come from).
struct Globals {
    std::uint8_t RunMany = 0;  // 0: only one running copy
    std::string BUTIL_Path;    // 260: folder of the record manager's maintenance program
    std::string Info;          // 260: status text of the security upgrade
    std::string AppPath;       // 260: program folder without its trailing separator
    std::string ParametreFile; // 260 each: names the data files are opened under
    std::string FirmaFile;
    std::string PrgFile;
    std::string YilFile;
    std::string ComputerName;  // 49
    std::string UserName;      // 49
    std::uint8_t Debug = 0;    // debug mode
    std::int32_t DirCount = 0; // entries of FilesQueue after a listing
    std::int32_t DirIndex = 0; // entry being looked at, counted down to 1
};

extern Globals Glo;

// The folder listing shared by the register rebuild and the year-end transfer; their walks never overlap.
extern std::vector<platform::os::DirectoryEntry> FilesQueue;

// Every global back to its cleared state, FilesQueue included.
void ClearGlobals();

// Per-thread: the request handed to the next window (0 none, 1 insert, 2 change, 3 delete, 4 select,
// 6 view) and how the last window ended (1 completed, 2 cancelled).
extern thread_local std::uint8_t NextWindowRequest;
extern thread_local std::uint8_t LastWindowResponse;
