/*
 * Writes the network kit's start and stop lines to the debug output, each batch gated by KitLogs,
 * which reads the command-line switches. StartStopTrace's constructor appends " /neterrors" to the
 * command line before its own KitLogs check, so that check and every later one answer true unless
 * "/netnolog" is present. The start lines, the closing lines and the destructor's line all depend
 * on that append having happened first.
 */
#include "app/start_stop_trace.h"

#include "platform/os/command_line.h"
#include "platform/os/debug_output.h"
#include "platform/text/chars.h"

#include <string>

namespace app {

namespace {

constexpr const char* kVersionLine = "[Nettalk Template] NetTalk Template version 10.47";
// Names the tools the kit was built with, followed by the kit's build number.
constexpr const char* kToolsLine = "[Nettalk Template] NetTalk Template using C++20 and Qt 6 11100";
constexpr const char* kObjectLine = "[Nettalk Template] NetTalk Object version 10.47";
// Names the chain of templates the application classes come from.
constexpr const char* kChainLine = "[Nettalk Template] Template chain: tavlo platform layers, core, app";
constexpr const char* kClosingDownLine = "[Nettalk Template] Closing Down NetTalk (Object) version 10.47";

// Appends equalSigns '=' characters to text: a 5-character text with 3 gives 8 characters ending
// in "===".
std::string Framed(const char* text, std::size_t equalSigns) {
    return std::string(text) + std::string(equalSigns, '=');
}

} // namespace

bool KitLogs() {
    using platform::os::HasSwitch;
    // "/netnolog" is checked first, so it wins over every logging switch, including the one the
    // constructor appends.
    if (HasSwitch("/netnolog")) {
        return false;
    }
    return HasSwitch("/nettalklog") || HasSwitch("/nettalklogerrors") || HasSwitch("/neterrors") ||
           HasSwitch("/netall");
}

void WriteKitStartLines() {
    if (!KitLogs()) {
        return;
    }
    for (const char* line : {kVersionLine, kToolsLine, kObjectLine, kChainLine}) {
        platform::os::DebugOutput(line);
    }
}

void WriteKitClosingLines() {
    if (!KitLogs()) {
        return;
    }
    for (const char* line : {kVersionLine, kToolsLine, kClosingDownLine}) {
        platform::os::DebugOutput(line);
    }
}

StartStopTrace::StartStopTrace() {
    // Clip drops trailing blanks before the switch is appended, so exactly one space separates the
    // switch from the rest of the command line.
    platform::os::SetCommandLine(platform::text::Clip(platform::os::CommandLine()) + " /neterrors");
    if (KitLogs()) {
        platform::os::DebugOutput(Framed("[Nettalk Template] Application Starting ", 73));
    }
}

StartStopTrace::~StartStopTrace() {
    if (KitLogs()) {
        platform::os::DebugOutput(Framed("[Nettalk Template] Application Closing ", 74));
    }
}

} // namespace app
