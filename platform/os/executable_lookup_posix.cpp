// Finding the file that a program name starts.

#include "platform/os/executable_lookup.h"

#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/wildcard.h"

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::os {

namespace {

bool Usable(const std::string& path, bool executableOnly) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    return !executableOnly || ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name, bool executableOnly) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    while (const struct dirent* d = ::readdir(dir)) {
        if (EqualNamesNoCase(d->d_name, name)) {
            std::string path = JoinPath(folder, d->d_name);
            if (Usable(path, executableOnly)) {
                found = path;
                break;
            }
        }
    }
    ::closedir(dir);
    return found;
}

std::vector<std::string> SearchFolders() {
    std::string path;
    if (const char* value = std::getenv("PATH")) {
        path = value;
    } else {
        std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
        path.resize(size);
        if (size > 0) {
            ::confstr(_CS_PATH, path.data(), size);
            path.pop_back();
        }
    }
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        // An empty element means the current folder, which the program lookup has searched already.
        if (end > start) {
            folders.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return folders;
}

std::string Absolute(std::string path) {
    if (!path.empty() && path.front() != kSeparator) {
        return JoinPath(CurrentFolder(), path);
    }
    return path;
}

} // namespace

std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name, bool executableOnly) {
    std::string exact = JoinPath(folder, name);
    if (Usable(exact, executableOnly)) {
        return exact;
    }
    return FindIgnoringCase(folder, name, executableOnly);
}

std::optional<std::string> FindInSearchPath(std::string_view name) {
    for (const std::string& folder : SearchFolders()) {
        if (auto found = FindInFolder(folder, name, true)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ResolveExecutable(std::string_view name) {
    std::string native = ToNative(name);
    if (native.empty()) {
        return std::nullopt;
    }
    std::size_t slash = native.rfind(kSeparator);
    if (slash != std::string::npos) {
        // A path names its file; only the case of the last part may differ, as it could on the original
        // file system. Made absolute, so that the file checked is the file started.
        std::string folder = slash == 0 ? std::string(1, kSeparator) : native.substr(0, slash);
        auto found = FindInFolder(folder, std::string_view(native).substr(slash + 1), false);
        return found ? std::optional<std::string>(Absolute(*found)) : std::nullopt;
    }
    // In the program's own folders a file of that name is the one meant, executable or not (a start then
    // says why it failed); along PATH only executable files count, as every shell does it.
    for (const std::string& folder : {ProgramFolder(), CurrentFolder()}) {
        if (folder.empty()) {
            continue;
        }
        if (auto found = FindInFolder(folder, native, false)) {
            return found;
        }
    }
    return FindInSearchPath(native);
}

} // namespace platform::os
