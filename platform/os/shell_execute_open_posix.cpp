// Opening a file or folder with the desktop's default application. The opener (xdg-open) starts without a
// shell and without waiting; before it starts, the desktop's own type database (xdg-mime) is asked whether
// any application is registered for the item, because xdg-open itself reports that only after the fact, in
// a child nobody waits for. What went wrong is answered with the numbers the system's messages know.

#include "platform/os/shell_execute_open.h"

#include "platform/os/executable_lookup.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/process_capture.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform::os {

namespace {

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == kSeparator) {
        path.pop_back();
    }
    return path;
}

// Why the item cannot be reached: its folder exists (2), or a folder part is missing or no folder (3), or
// a folder part may not be searched (5).
int MissingItemNumber(const std::string& item, int error) {
    if (error == EACCES || error == EPERM) {
        return kShellAccessDenied;
    }
    if (error != ENOENT) {
        return kShellPathNotFound;
    }
    std::size_t slash = item.rfind(kSeparator);
    std::string folder = slash == std::string::npos ? "." : item.substr(0, slash == 0 ? 1 : slash);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kShellFileNotFound : kShellPathNotFound;
}

// The desktop tools take options: an item whose name begins with "-" must never be read as one.
std::string AsItem(const std::string& native) {
    return native.front() == '-' ? "./" + native : native;
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
        line.pop_back();
    }
    return line;
}

std::string QueryLine(const ShellTools& tools, const std::vector<std::string>& args) {
    std::optional<std::string> output = RunForOutput(tools.mimeQuery, args);
    return output ? FirstLine(*output) : std::string();
}

} // namespace

ShellTools FindShellTools() {
    return {FindInSearchPath("xdg-open").value_or(""), FindInSearchPath("xdg-mime").value_or("")};
}

int ShellOpenDecision(std::string_view path, const ShellTools& tools) {
    std::string native = ToNative(path);
    if (native.empty()) {
        return kShellFileNotFound;
    }
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) {
        return MissingItemNumber(WithoutTrailingSeparators(native), errno);
    }
    if (tools.opener.empty() || tools.mimeQuery.empty()) {
        return kShellNoAssociation;
    }
    std::string type =
        S_ISDIR(st.st_mode) ? "inode/directory" : QueryLine(tools, {"query", "filetype", AsItem(native)});
    if (type.empty() || QueryLine(tools, {"query", "default", type}).empty()) {
        return kShellNoAssociation;
    }
    return kShellOpened;
}

int ShellExecuteOpen(std::string_view path) {
    ShellTools tools = FindShellTools();
    int decision = ShellOpenDecision(path, tools);
    if (decision != kShellOpened) {
        return decision;
    }
    StartResult started = StartResolved(tools.opener, {AsItem(ToNative(path))}, false);
    return started.started ? kShellOpened : kShellNoAssociation;
}

} // namespace platform::os
