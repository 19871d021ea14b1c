/*
 * Converts backslash paths to the platform separator and joins path parts with one separator
 * between them.
 */
#include "platform/os/paths.h"

namespace platform::os {

std::string ToNative(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') {
            c = kSeparator;
        }
    }
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    std::string out(folder);
    // Non-empty folder, so back() is valid; "a/" and "b" give "a/b".
    if (out.back() != kSeparator) {
        out += kSeparator;
    }
    out += name;
    return out;
}

std::string CurrentFolderShort() {
    return CurrentFolder();
}

} // namespace platform::os
