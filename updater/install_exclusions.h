#pragma once

#include <string>
#include <string_view>

namespace updater {

// True for a file of the updater folder that the install leaves where it is: the update register, the
// monthly logs, the zip and signature libraries, and the console's own program file (given as name and
// extension, "TAVLO.EXE"). Names compare clipped of trailing blanks and without regard to case.
bool IsKeptOutOfInstall(std::string_view name, std::string_view programFileName);

// The console's program file as the command line names it: name and extension without the folder.
std::string RunningProgramFileName();

} // namespace updater
