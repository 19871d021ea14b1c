/*
 * Opens a path with the desktop's default handler and turns a failing result into a message.
 * ShellOpen clips the path, cuts it for the call and, on a result of 32 or less, looks the number
 * up with ShellErrorText; only numbers in the table produce a message.
 */
#include "console/main/shell_open.h"

#include "platform/messages/presenter.h"
#include "platform/os/shell_execute_open.h"
#include "platform/text/chars.h"

#include <array>
#include <string>
#include <utility>

namespace {

// The path passed to the open call is cut to this length; the message still shows the whole
// clipped path.
constexpr std::size_t kMaxFileChars = 255;

constexpr std::array<std::pair<int, std::string_view>, 17> kShellErrors = {{
    {0, "Out of memory or file is corrupt when running program"},
    {2, "File not found"},
    {3, "Path not found"},
    {5, "Sharing violation"},
    {6, "Data segment error"},
    {8, "Not enough memory to run program"},
    {10, "Incorrect Windows version"},
    {11, "Invalid program file.  Non Windows or corrupt .exe file"},
    {12, "Not a Windows program"},
    {13, "MS-DOS 4.0 program"},
    {14, "Unknown program type"},
    {15, "Can not run a real mode program"},
    {16, "This program is already running and can only have one instance running"},
    {19, "This is a compressed program file"},
    {20, "One or more run time libraries are missing or corrupt"},
    {21, "This program requires 32bit extension for Windows"},
    {31, "No program associated with this file"},
}};

} // namespace

// Linear search of the table; numbers not in it, such as 1 or 4, give an empty view, and ShellOpen
// then shows nothing.
std::string_view ShellErrorText(int result) {
    for (const auto& [number, text] : kShellErrors) {
        if (number == result) {
            return text;
        }
    }
    return {};
}

void ShellOpen(std::string_view path) {
    const std::string clipped = platform::text::Clip(path);
    const int result = platform::os::ShellExecuteOpen(platform::text::CutChars(clipped, kMaxFileChars));
    // Results above 32 mean the open went through.
    if (result > 32) {
        return;
    }
    const std::string_view text = ShellErrorText(result);
    if (!text.empty()) {
        platform::messages::Show(std::string(text) + "\r\n" + clipped, "", platform::messages::MessageIcon::None);
    }
}
