/*
 * Creates a uniquely named folder under the system's temporary folder with mkdtemp, and removes it
 * with all its contents on destruction. Before removing, it gives the owner full rights on the
 * folder and on every real subfolder, so permissions that a test took away cannot stop the
 * removal. Free helpers read and write whole files in binary, create folders and owner-executable
 * shell scripts. Two guard classes put back the current folder and an environment variable when
 * they go out of scope.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavlo::test {

TempFolder::TempFolder(std::string_view stem) {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern string is the buffer it writes
    // into: "tavlo-test-XXXXXX" becomes "tavlo-test-" followed by six random characters.
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A folder without write or search permission keeps its contents from being removed: open every one up
    // again first, beginning with the folder itself.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The walk has its own error code and stops at its first failure, while errors from the
    // permission and type checks are dropped, so one bad entry does not stop the others.
    std::error_code walk;
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, walk);
         !walk && it != fs::recursive_directory_iterator(); it.increment(walk)) {
        // Symlinks to folders are skipped, so that their targets are never given new permissions.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

std::string TempFolder::operator/(std::string_view relative) const {
    return (path_ / fs::path(relative)).string();
}

void TempFolder::MakeFolder(std::string_view relative) const {
    fs::create_directories(path_ / fs::path(relative));
}

void TempFolder::MakeFolders(const std::vector<std::string>& relatives) const {
    for (const auto& relative : relatives)
        MakeFolder(relative);
}

void TempFolder::WriteFile(std::string_view relative, std::string_view bytes) const {
    const fs::path file = path_ / fs::path(relative);
    fs::create_directories(file.parent_path());
    WriteText(file, bytes);
}

void WriteText(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string ReadText(const fs::path& file) {
    // In one read: a character iterator takes seconds over the archives' test data in a debug build.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    // Opening with ate leaves the position at the end, so tellg gives the file's size and the
    // string is allocated once; gcount then trims it if fewer bytes arrive.
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void MakeFolder(const fs::path& folder) {
    fs::create_directories(folder);
}

void WriteScript(const fs::path& file, std::string_view body) {
    WriteText(file, "#!/bin/sh\n" + std::string(body) + "\n");
    // replace sets exactly read, write and execute for the owner, and nothing for group or others.
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::replace);
}

CurrentFolderChange::CurrentFolderChange(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
}

CurrentFolderChange::~CurrentFolderChange() {
    std::error_code ignored;
    // Errors are dropped because a destructor must not throw; if the previous folder is gone, the
    // current folder stays where it is.
    fs::current_path(previous_, ignored);
}

EnvironmentChange::EnvironmentChange(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        hadValue_ = true;
        previous_ = old;
    }
    if (value != nullptr)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

EnvironmentChange::~EnvironmentChange() {
    if (hadValue_)
        ::setenv(name_.c_str(), previous_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

} // namespace tavlo::test
