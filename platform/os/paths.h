#pragma once

#include <string>
#include <string_view>

namespace platform::os {

// Separator of folder parts on this platform.
inline constexpr char kSeparator = '/';

// The system writes its paths with "\" (".\tavlo.INI", root & "\*.*"); this turns every "\" into the
// platform's separator. On this platform a backslash can therefore never be part of a file name given to
// this layer.
std::string ToNative(std::string_view path);

// folder, a separator and name; no second separator when folder already ends in one, and name alone when
// folder is empty. More parts join from left to right.
std::string JoinPath(std::string_view folder, std::string_view name);
template <class... More>
std::string JoinPath(std::string_view folder, std::string_view name, std::string_view next, More... more) {
    return JoinPath(JoinPath(folder, name), next, more...);
}

// The running executable's file, and its folder with a trailing separator; empty when the platform cannot
// tell.
std::string ProgramFile();
std::string ProgramFolder();

// The current folder without a trailing separator (except for the root itself); empty when it cannot be
// read. This platform has no short (8.3) names, so the short form is the same text.
std::string CurrentFolder();
std::string CurrentFolderShort();

// The computer's host name and the name of the user the program runs as; empty when the system gives none.
std::string ComputerName();
std::string UserName();

} // namespace platform::os
