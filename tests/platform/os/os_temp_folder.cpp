/*
 * Test helpers: a TempFolder made with mkdtemp and removed with all its contents on destruction,
 * plus write, read and script helpers for files. Two scope guards each change one piece of process
 * state, the current folder or one environment variable. Each guard puts back the previous state
 * in its destructor. The cleanup steps take error_code arguments, so no destructor throws.
 */
#include "os_temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace os_test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlo-os-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer with a unique suffix and creates the folder, so
    // pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Folders a test made unreadable must be opened up again before they can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Symlinks are skipped so that a link to a folder elsewhere does not get its target's
        // permissions changed.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // The check comes after writing, so a failed open and a short write both throw.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void MakeFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
}

void WriteScript(const std::filesystem::path& file, std::string_view body) {
    WriteText(file, "#!/bin/sh\n" + std::string(body) + "\n");
    // replace leaves exactly read, write and execute for the owner and clears every other bit.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

CurrentFolderChange::CurrentFolderChange(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolderChange::~CurrentFolderChange() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

EnvironmentChange::EnvironmentChange(const char* name, const char* value) : name_(name) {
    // The old value is kept so the destructor can restore it, or unset the variable if it had no
    // value.
    if (const char* old = std::getenv(name)) {
        hadValue_ = true;
        previous_ = old;
    }
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

EnvironmentChange::~EnvironmentChange() {
    if (hadValue_) {
        ::setenv(name_.c_str(), previous_.c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

} // namespace os_test
