#pragma once

#include <string>

// The three register fields of the rows the lists show as current, as stored (blank-padded).
struct LaunchSelection {
    std::string firm;      // FIR:FIRMAADI
    std::string moduleKey; // PRG:AD
    std::string year;      // YIL:AD
};

// Starts the module program of the selection for its year folder without waiting for it: the work of
// "&Tamam" between the main window's SyncRecord and its forced Refresh. An empty firm, module key or year,
// or a module key outside the four, starts nothing and says nothing. The executable is resolved once, and
// the file whose signature is checked is the file that starts. A program that cannot be found or started
// gets an exclamation message naming it and the reason.
void LaunchModule(const LaunchSelection& selection);

// The folder the year folders are below: the program folder, or the current folder when that is unknown.
std::string LaunchRoot();
