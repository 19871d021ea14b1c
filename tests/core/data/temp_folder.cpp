/*
 * Creates a unique folder below the system temporary folder and joins paths, folders and files
 * inside it. On destruction it first gives the owner full rights on every folder in the tree, then
 * removes the whole tree. CurrentFolderChange remembers the current folder, switches to another
 * one and switches back when destroyed.
 */
#include "temp_folder.h"

#include "support/store_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // mkdtemp replaces the X characters in place, so pattern ends up holding the created path.
    std::string pattern = (fs::temp_directory_path() / "tavlo-data-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Only error_code overloads are used, so the destructor does not throw.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Rights are added when a folder is met and before the iterator descends into it, so a
        // folder with mode 0 can still be listed. Links are skipped so their targets are not
        // changed.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

std::string TempFolder::operator/(std::string_view relative) const {
    return (fs::path(path_) / fs::path(relative)).string();
}

void TempFolder::MakeFolder(std::string_view relative) const {
    fs::create_directories(fs::path(path_) / fs::path(relative));
}

void TempFolder::MakeFolders(const std::vector<std::string>& relatives) const {
    for (const auto& relative : relatives)
        MakeFolder(relative);
}

void TempFolder::WriteFile(std::string_view relative, std::string_view bytes) const {
    const fs::path file = fs::path(path_) / fs::path(relative);
    fs::create_directories(file.parent_path());
    tavlo::test::WriteBytes(file.string(), std::string(bytes));
}

// The previous folder is captured in the initializer list, before the change.
CurrentFolderChange::CurrentFolderChange(const std::string& folder) : previous_(fs::current_path().string()) {
    fs::current_path(folder);
}

CurrentFolderChange::~CurrentFolderChange() {
    std::error_code ec;
    // A failure to return is ignored, for example when the previous folder no longer exists.
    fs::current_path(previous_, ec);
}
