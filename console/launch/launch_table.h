#pragma once

#include <string>
#include <string_view>

// Which executable a module key and a year start, and which switches its command line takes. The four
// module keys split into three year bands (2019 and later, 2005 to 2018, up to 2004); the payroll and
// fixed-asset modules split the middle band once more after 2008.
struct LaunchChoice {
    bool known = false;               // the module key is one of the four; otherwise nothing starts
    bool currentBand = false;         // 2019 and later: the executable may be named by a parameter and is verified
    std::string_view moduleParameter; // current band: the parameter that may name the executable
    std::string executable;           // current band: the default when the parameter is empty; else the fixed name
    bool forceRun = false;            // " /ForceRun" is appended when BirKezCalistir has a value
};

// moduleKey and yearText are the register fields as stored (blank-padded); the key is compared clipped and
// upper-cased, the year is read as a number from the start of the text.
LaunchChoice ChooseLaunch(std::string_view moduleKey, std::string_view yearText);

// root, firm, module key and year, each clipped of trailing blanks, joined by the platform's separator.
std::string YearFolderPath(std::string_view root, std::string_view firm, std::string_view moduleKey,
                           std::string_view year);

// What follows the executable on the command line: " Path=" and the year folder, then " /ForceRun" and
// " /DEBUG" as asked. The folder is not quoted, so a blank in it separates two arguments, as the modules
// have always received it.
std::string LaunchArguments(std::string_view yearFolder, bool forceRun, bool debug);
