/*
 * Maps a module key and a year to the executable to start and whether it takes the run-once
 * switch, and builds the year folder path and the command-line tail. The year text is read as a
 * number and placed in one of three bands. Each module's function then picks either a current-band
 * choice, whose name a parameter may override, or a fixed name. A key outside the four yields a
 * default LaunchChoice with known left false.
 */
#include "console/launch/launch_table.h"

#include "core/data/parameter_names.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/text/number.h"

#include <filesystem>

namespace {

enum class Band { Current, Middle, Oldest };

// For example, 2019 gives Current, 2010 gives Middle, and 2004 gives Oldest.
Band BandOfYear(double year) {
    if (year >= 2019) {
        return Band::Current;
    }
    return year > 2004 ? Band::Middle : Band::Oldest;
}

// The current band always sets forceRun. Whether " /ForceRun" is actually appended still depends
// on BirKezCalistir.
LaunchChoice Current(std::string_view parameter, std::string executable) {
    return LaunchChoice{true, true, parameter, std::move(executable), true};
}

LaunchChoice Fixed(std::string executable, bool forceRun) {
    return LaunchChoice{true, false, {}, std::move(executable), forceRun};
}

// Only the current band and the 2009-to-2018 part of the middle band build the name from the year.
// For example, year text "2012" gives Zemlor2012.exe.
LaunchChoice Payroll(Band band, double year, const std::string& yearName) {
    namespace names = parameter_names;
    switch (band) {
    case Band::Current:
        return Current(names::FentalModulu, "Zemlor" + yearName + ".exe");
    case Band::Middle:
        // Up to 2008 the payroll program never took the run-once switch.
        return year <= 2008 ? Fixed("VKzZemlor.exe", false) : Fixed("Zemlor" + yearName + ".exe", true);
    case Band::Oldest:
        break;
    }
    return Fixed("Zemlor.exe", false);
}

LaunchChoice FixedAssets(Band band, double year) {
    switch (band) {
    case Band::Current:
        return Current(parameter_names::SuvaniModulu, "Suvani10.exe");
    case Band::Middle:
        // Unlike payroll, both middle-band names take the run-once switch.
        return Fixed(year <= 2008 ? "VKzSuvani.exe" : "Suvani10.exe", true);
    case Band::Oldest:
        break;
    }
    return Fixed("Suvani.exe", false);
}

// The general-accounting and trade modules have one middle band; only their names differ.
LaunchChoice Unsplit(Band band, std::string_view parameter, const char* current, const char* middle,
                     const char* oldest) {
    switch (band) {
    case Band::Current:
        return Current(parameter, current);
    case Band::Middle:
        return Fixed(middle, true);
    case Band::Oldest:
        break;
    }
    return Fixed(oldest, false);
}

} // namespace

LaunchChoice ChooseLaunch(std::string_view moduleKey, std::string_view yearText) {
    namespace names = parameter_names;
    // Clipping and upper-casing let a stored "fental  " match "FENTAL".
    const std::string key = platform::text::Upper(platform::text::Clip(moduleKey));
    const double year = platform::text::NumberFromText(yearText);
    const Band band = BandOfYear(year);
    if (key == "FENTAL") {
        // The clipped text is passed rather than the number, so the file name keeps the year as it
        // is stored.
        return Payroll(band, year, platform::text::Clip(yearText));
    }
    if (key == "SUVANI") {
        return FixedAssets(band, year);
    }
    if (key == "GARVANE") {
        return Unsplit(band, names::GarvaneModulu, "Garvane10.exe", "VKzGarvane.exe", "Garvane.exe");
    }
    if (key == "LOPREN") {
        // The trade module's older names have always carried ".Exe" with a capital letter.
        return Unsplit(band, names::LoprenModulu, "Lopren10.exe", "VKzLopren.Exe", "Lopren.Exe");
    }
    return LaunchChoice{};
}

std::string YearFolderPath(std::string_view root, std::string_view firm, std::string_view moduleKey,
                           std::string_view year) {
    using platform::text::Clip;
    // preferred_separator is a wide character on Windows, so it is narrowed to char here.
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    std::string path = Clip(root);
    // For example, root "C:\App", firm "ABC  ", key "FENTAL" and year "2024 " give
    // C:\App\ABC\FENTAL\2024.
    for (std::string_view part : {firm, moduleKey, year}) {
        path += separator;
        path += Clip(part);
    }
    return path;
}

std::string LaunchArguments(std::string_view yearFolder, bool forceRun, bool debug) {
    // The leading blank separates the tail from the executable name it follows.
    std::string arguments = " Path=";
    arguments += yearFolder;
    if (forceRun) {
        arguments += " /ForceRun";
    }
    if (debug) {
        arguments += " /DEBUG";
    }
    return arguments;
}
