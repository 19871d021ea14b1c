#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace updater {

// True for a file of the updater folder that the install leaves where it is: the update register, the
// monthly logs, the zip and signature libraries, and the console's own program file (given as name and
// extension, "TAVLO.EXE"), and any of the names in trustFiles. Names compare clipped of trailing blanks and
// without regard to the case of the letters A to Z, whichever of the two upper-case forms of i they take.
bool IsKeptOutOfInstall(std::string_view name, std::string_view programFileName,
                        const std::vector<std::string>& trustFiles = {});

// The files of the program folder that decide what the console trusts or that hold the user's own data:
// the deployment file (its usual name and the one it was loaded from), the trusted roots file it names,
// the parameter file and the settings file. Names only, without folders.
std::vector<std::string> TrustFileNames();

// True for a name the updater makes for itself while it works: the hidden partial file of a download
// (".<name>.part") and the staged copy beside a program file ("<name>.tavlo-XXXXXX").
bool IsUpdaterTemporaryName(std::string_view name);

// What no update may write, in the download or in the install: the names kept out of the install, the
// trust files and the updater's temporary names.
bool IsKeptOutOfUpdate(std::string_view name);

// The console's program file as the command line names it: name and extension without the folder.
std::string RunningProgramFileName();

} // namespace updater
