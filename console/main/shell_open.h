#pragma once

#include <string_view>

// Opens a file or folder with the desktop's default application. When the desktop answers one of the known
// error numbers, a message without title or icon shows its text and, on the next line, the path; other
// numbers show nothing and the caller goes on either way.
void ShellOpen(std::string_view path);

// The text of a known error number, empty for any other number.
std::string_view ShellErrorText(int result);
