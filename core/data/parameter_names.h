#pragma once

#include <string_view>

// Every name the system looks up with GetParameter. A name is added to the parameter file the first time
// it is asked for, so the parameter list shows all of them; an empty value always means the default.
namespace parameter_names {

inline constexpr std::string_view ParametreGuvenligi = "ParametreGuvenligi";
inline constexpr std::string_view OzelMenu = "OzelMenu"; // followed by a digit 1 to 9
inline constexpr std::string_view FentalModulu = "FentalModulu";
inline constexpr std::string_view SuvaniModulu = "SuvaniModulu";
inline constexpr std::string_view GarvaneModulu = "GarvaneModulu";
inline constexpr std::string_view LoprenModulu = "LoprenModulu";
inline constexpr std::string_view BirKezCalistir = "BirKezCalistir";
inline constexpr std::string_view DijitalSertifika = "DijitalSertifika";
inline constexpr std::string_view YedeklemeKlasoru = "YedeklemeKlasoru";
inline constexpr std::string_view YedeklemeSifresi = "YedeklemeSifresi";
inline constexpr std::string_view YedekAdedi = "YedekAdedi";

} // namespace parameter_names

// The description a newly added parameter record carries: a help text for the password switch and the
// nine custom commands, empty for every other name. The name is compared exactly, as stored.
std::string_view ParameterHelpText(std::string_view name);
