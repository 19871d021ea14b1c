#include "temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tavlo-data-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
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
    WriteWholeFile(file.string(), bytes);
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

CurrentFolderChange::CurrentFolderChange(const std::string& folder) : previous_(fs::current_path().string()) {
    fs::current_path(folder);
}

CurrentFolderChange::~CurrentFolderChange() {
    std::error_code ec;
    fs::current_path(previous_, ec);
}
