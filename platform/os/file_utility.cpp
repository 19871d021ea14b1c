// Name parts of a path; the same on every platform, since paths may come in the system's "\" form.

#include "platform/os/file_utility.h"

namespace platform::os {

std::string NamePart(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Extension(std::string_view path) {
    std::string name = NamePart(path);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    return name.substr(dot);
}

std::string BaseName(std::string_view path) {
    std::string name = NamePart(path);
    return name.substr(0, name.size() - Extension(name).size());
}

} // namespace platform::os
