#pragma once

// A folder of its own for a test, below the system's temporary folder, and the small file helpers the tests
// use on it: whole files as bytes, folders, scripts, and the current folder and environment changed for the
// life of an object.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo::test {

// Removed with everything in it at the end (permissions restored first, so folders a test made unreadable
// or read-only go too, the folder itself included).
class TempFolder {
public:
    // The folder's name is the stem and a random part.
    explicit TempFolder(std::string_view stem = "tavlo-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // path() joined with a relative path written with "/".
    std::string operator/(std::string_view relative) const;

    // Creates the folder and its missing parents.
    void MakeFolder(std::string_view relative) const;
    void MakeFolders(const std::vector<std::string>& relatives) const;

    // Writes a file, its missing parent folders created.
    void WriteFile(std::string_view relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// Whole files, byte for byte. Writing throws when the file cannot be written; reading a missing file gives "".
void WriteText(const std::filesystem::path& file, std::string_view bytes);
std::string ReadText(const std::filesystem::path& file);
// Creates the folder and its missing parents.
void MakeFolder(const std::filesystem::path& folder);
// A shell script that is executable by its owner.
void WriteScript(const std::filesystem::path& file, std::string_view body);

// Makes folder the current folder for the life of the object.
class CurrentFolderChange {
public:
    explicit CurrentFolderChange(const std::filesystem::path& folder);
    ~CurrentFolderChange();
    CurrentFolderChange(const CurrentFolderChange&) = delete;
    CurrentFolderChange& operator=(const CurrentFolderChange&) = delete;

private:
    std::filesystem::path previous_;
};

// Sets an environment variable for the life of the object (unset when value is null), then puts back what
// was there before.
class EnvironmentChange {
public:
    EnvironmentChange(const char* name, const char* value);
    ~EnvironmentChange();
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;

private:
    std::string name_;
    bool hadValue_ = false;
    std::string previous_;
};

} // namespace tavlo::test
