#pragma once

#include "platform/store/error_manager.h"
#include "platform/store/file_manager.h"
#include "support/store_fixtures.h"

#include <string>
#include <vector>

// Records every message the file layer shows and every program end it asks for, instead of showing or
// ending anything, for as long as it lives: the store's recorder on the program's own error manager.
class RecordingErrors : public tavlo::test::RecordingErrors {
public:
    RecordingErrors() : tavlo::test::RecordingErrors(platform::store::GlobalErrorManager()) {}
};

// The rows of a register (or of the parameter file) in the order of one of its keys, each row as its
// name fields joined with "/". The file is opened and closed around the walk.
std::vector<std::string> FirmRows();                              // FIR:Key: firm
std::vector<std::string> ModuleRows(const char* key = "PRG:Key"); // firm/module
std::vector<std::string> YearRows(const char* key = "YIL:Key");   // firm/module/year

// Fresh managers for this thread, as if the program had just started; the owner name is taken when the
// new managers first open.
void RebuildManagers();

// Deletes every record of an open file.
void EmptyFile(platform::store::FileManager& file);

// A random owner name of twelve letters, so no test depends on a fixed secret.
std::string RandomOwnerName();

// Sets up the process the way the program's start does for the data layer: Turkish locale, a deployment
// owner name, this thread's file instances and managers.
void StartDataLayerForTests();
