#pragma once

#include <string>
#include <string_view>

// The value of a named parameter: the DEGER of the first record of that name (cut to 50 characters) that
// applies today on this computer for this user, with every TAB, LF and CR removed; empty when none
// applies. A name without a single record is added with an empty value (and its help text), so the
// parameter list shows every name the program has asked for. Opens and closes the parameter file on
// every call; a file that cannot be opened ends the program after the file layer's message.
std::string GetParameter(std::string_view name);
