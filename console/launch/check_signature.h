#pragma once

#include "platform/os/process.h"

#include <string>

// Verifies the digital signature of a module program before it starts, unless the parameter
// DijitalSertifika has a value. Answers 0 (start it) or 3 (start nothing) and shows its own messages: a
// signature that does not verify is refused with a warning; readable-less signing details ask the user,
// and only Yes starts the program. The check reads the open file, never the file by its name: a sealed copy
// of it, which it leaves in program for the launch to start, so that no writer can change the bytes between
// the check and the start. A file that could not be opened or copied, or that users other than its owner may
// write, does not verify. executable names it in the messages.
int CheckSignature(const std::string& executable, platform::os::OpenProgram& program);

// The question shown when a verified program's signing details cannot be read: true only when the user
// answers Yes; No or closing the box keeps the program from starting.
bool ConfirmUnreadableSigningDetails(const std::string& executable, const char* libraryText);
