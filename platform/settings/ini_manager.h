#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::settings {

// A window's position as its settings section keeps it. `stored` is false when the section has no valid
// "Maximize" entry: the window then opens where its design puts it.
struct WindowPlacementData {
    bool stored = false;
    bool maximized = false;
    bool minimized = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The program's settings manager over one settings file. Every operation takes the manager's own lock, so
// any thread may use it.
class IniManager {
public:
    IniManager() = default;
    IniManager(const IniManager&) = delete;
    IniManager& operator=(const IniManager&) = delete;

    // Keeps the file name (at most 260 characters), calls LoadPreserved, then reads the bookkeeping section.
    // kind 0 is a settings file (the only kind supported); root is unused for it.
    void Setup(std::string_view fileName, int kind, int root);

    // Writes the bookkeeping section back.
    void Shutdown();

    virtual std::string ReadValue(std::string_view section, std::string_view entry, std::string_view defaultValue);
    virtual void WriteValue(std::string_view section, std::string_view entry, std::string_view value);
    // Derived managers read their preserved globals here; the base has none.
    virtual void LoadPreserved();
    virtual void RemoveEntry(std::string_view section, std::string_view entry);
    // Derived managers write their preserved globals here; the base has none.
    virtual void StorePreserved();
    virtual ~IniManager() = default;

    // Fills `data` from the section; x/y (and width/height for a resizable window) keep the values the caller
    // put in when the section lacks them.
    void LoadWindowPlacement(std::string_view section, WindowPlacementData& data, bool resizable);
    void StoreWindowPlacement(std::string_view section, const WindowPlacementData& data, bool resizable);

    std::string FileName() const;
    // The items of the bookkeeping section, as read at Setup.
    std::vector<std::string> BookkeepingItems() const;

private:
    mutable std::recursive_mutex lock_; // recursive: LoadPreserved and StorePreserved call back into ReadValue
    std::string fileName_;
    std::vector<std::string> sectors_;
};

// The program-wide settings manager the windows keep their positions through. Until the program installs its
// own, this answers a manager with no file (reads give the defaults, writes are lost).
IniManager& GlobalIniManager();
void SetGlobalIniManager(IniManager* manager);

} // namespace platform::settings
