/*
 * Reads the executable's path, the current folder, host name and user name from the system,
 * growing buffers where a path outgrows PATH_MAX, and answers empty text on any failure.
 */
#include "platform/os/paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace platform::os {

std::string ProgramFile() {
    // The kernel's link names the file this process was started from, whatever folder it was started in.
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        // readlink does not terminate and truncates silently; a result filling the buffer may be
        // cut, so the buffer doubles and it retries.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFolder() {
    std::string file = ProgramFile();
    std::size_t slash = file.rfind(kSeparator);
    if (slash == std::string::npos) {
        return {};
    }
    // Keeps the trailing separator: "/usr/bin/app" gives "/usr/bin/".
    return file.substr(0, slash + 1);
}

std::string CurrentFolder() {
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE alone means the buffer was too small; any other failure gives up.
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string ComputerName() {
    struct utsname names {};
    if (::uname(&names) != 0) {
        return {};
    }
    return names.nodename;
}

std::string UserName() {
    // The account the process runs as; the environment only when the account has no entry (a container).
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when there is no fixed limit; 16384 bytes is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        return found->pw_name;
    }
    // Tried in this order; an empty variable counts as missing.
    for (const char* variable : {"USER", "LOGNAME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

} // namespace platform::os
