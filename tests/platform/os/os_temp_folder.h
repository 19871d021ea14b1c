#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace os_test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void WriteText(const std::filesystem::path& file, std::string_view text);
std::string ReadText(const std::filesystem::path& file);
void MakeFolder(const std::filesystem::path& folder);
// A shell script that is executable by its owner.
void WriteScript(const std::filesystem::path& file, std::string_view body);

// Changes the current folder for the life of the object.
class CurrentFolderChange {
public:
    explicit CurrentFolderChange(const std::filesystem::path& folder);
    ~CurrentFolderChange();

private:
    std::filesystem::path previous_;
};

// Sets an environment variable for the life of the object (unset when value is null).
class EnvironmentChange {
public:
    EnvironmentChange(const char* name, const char* value);
    ~EnvironmentChange();

private:
    std::string name_;
    bool hadValue_ = false;
    std::string previous_;
};

} // namespace os_test
