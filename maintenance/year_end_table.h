#pragma once

#include <array>
#include <string>
#include <string_view>

namespace maintenance {

// The three modules that carry their data into a new year, and the one that needs no transfer.
enum class YearEndModule { Payroll, Trade, Accounting, FixedAssets, Unknown };

// By the module key as the register holds it: clipped, compared in upper case.
YearEndModule YearEndModuleOf(std::string_view moduleKey);

// The old year of a register record read as a number ("2024" -> 2024; a text without a number gives 0).
int OldYearOf(std::string_view yearText);

// The executable text of a module's transfer run by the old year, ending in "Path=" ("Zemlor2025.exe
// Path="); empty for the modules that run nothing. The bands are the old year's, not the launch's.
std::string YearEndExecutable(YearEndModule module, int oldYear);

// The command line of the transfer run: the executable text, the new year folder right after "Path=", and
// the switch that makes the module convert the folder and close.
std::string YearEndCommandLine(YearEndModule module, int oldYear, std::string_view newFolder);

// The files the accounting module's new year starts from, in the order they are copied.
inline constexpr std::array<std::string_view, 20> kAccountingFiles{
    "HsPlan.Grz",    "Yasal.Grz",    "Version.Grz", "KLUsers.KVT", "KLGUsers.KVT", "KLDUsers.KVT", "KLGRUPS.KVT",
    "KLDGRUPS.KVT",  "MenuList.KVT", "Tablo.Grz",   "Rapor.Grz",   "DRapor.Grz",   "ORapor.Grz",   "DORapor.Grz",
    "Parametre.Grz", "Nitelik.Grz",  "DTablo.Grz",  "FisAck.Grz",  "Doviz.Grz",    "DDoviz.Grz"};

} // namespace maintenance
