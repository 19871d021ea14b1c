#pragma once

#include <string>
#include <string_view>
#include <vector>

// The value of a named parameter: the DEGER of the first record of that name (cut to 50 characters) that
// applies today on this computer for this user, with every TAB, LF and CR removed; empty when none
// applies. A name without a single record is added with an empty value (and its help text), so the
// parameter list shows every name the program has asked for. Opens and closes the parameter file on
// every call; a file that cannot be opened ends the program after the file layer's message.
std::string GetParameter(std::string_view name);

// The values of several parameters, each as GetParameter gives it, in the order of the names, through one
// open of the parameter file: a window that needs several at its start opens the file once, not once per
// name, and a file that cannot be opened shows its message once.
std::vector<std::string> GetParameters(const std::vector<std::string>& names);
