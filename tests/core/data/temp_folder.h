#pragma once

#include <string>
#include <string_view>
#include <vector>

// A folder of its own below the system's temporary folder, removed with everything in it at the end of
// the test (permissions restored first, so folders a test made unreadable go too).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

    // path() joined with a relative path written with "/".
    std::string operator/(std::string_view relative) const;

    // Creates the folder and its missing parents.
    void MakeFolder(std::string_view relative) const;
    void MakeFolders(const std::vector<std::string>& relatives) const;

    // Writes a file (parents created as needed).
    void WriteFile(std::string_view relative, std::string_view bytes) const;

private:
    std::string path_;
};

// Makes folder the current folder for the life of the object.
class CurrentFolderChange {
public:
    explicit CurrentFolderChange(const std::string& folder);
    ~CurrentFolderChange();
    CurrentFolderChange(const CurrentFolderChange&) = delete;
    CurrentFolderChange& operator=(const CurrentFolderChange&) = delete;

private:
    std::string previous_;
};
