#include "platform/settings/ini_manager.h"

#include "platform/settings/ini_file.h"
#include "platform/text/chars.h"
#include "platform/text/number.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

namespace platform::settings {

namespace {

constexpr std::size_t kMaxFileNameChars = 260;
constexpr std::string_view kBookkeeping = "__Dont_Touch_Me__";
constexpr std::string_view kSectors = "Sectors";
// The program adds no items, so a count beyond this is damage: it reads as no items rather than make Setup
// read, and Shutdown write, that many empty entries.
constexpr int kMaxSectors = 1000;

constexpr std::string_view kMaximize = "Maximize";
constexpr std::string_view kMinimize = "Minimize";
constexpr std::string_view kXPos = "XPos";
constexpr std::string_view kYPos = "YPos";
constexpr std::string_view kWidth = "Width";
constexpr std::string_view kHeight = "Height";

std::string SectorEntry(int n) {
    return std::string(kSectors) + "_" + std::to_string(n);
}

std::string_view YesNo(bool value) {
    return value ? "Yes" : "No";
}

// Saturated at the ends of int: a number too large for it must not overflow the conversion.
int WholeNumber(const std::string& text) {
    const double value = text::NumberFromText(text);
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

void IniManager::Setup(std::string_view fileName, int kind, int root) {
    (void)kind; // only settings files (kind 0) exist on this platform; root selects a registry hive
    (void)root;
    std::lock_guard guard(lock_);
    fileName_ = text::CutChars(fileName, kMaxFileNameChars);
    // Writes that a kill ended before their rename left their temporary files; the next start clears them.
    RemoveIniLeftovers(fileName_);
    LoadPreserved();
    int count = WholeNumber(ReadValue(kBookkeeping, kSectors, ""));
    if (count < 0 || count > kMaxSectors) {
        count = 0;
    }
    // The items in one read of the file, as Shutdown writes them in one rewrite.
    std::vector<std::string> entries;
    for (int n = 1; n <= count; ++n) {
        entries.push_back(SectorEntry(n));
    }
    sectors_ = ReadIniValues(kBookkeeping, entries, fileName_);
}

void IniManager::Shutdown() {
    std::lock_guard guard(lock_);
    // One rewrite for the whole section: entry by entry, a long section would keep the program from ending for
    // many seconds, since every write replaces the file on disk.
    std::vector<std::pair<std::string, std::string>> entries;
    entries.emplace_back(kSectors, std::to_string(sectors_.size()));
    for (std::size_t i = 0; i < sectors_.size(); ++i) {
        entries.emplace_back(SectorEntry(static_cast<int>(i + 1)), sectors_[i]);
    }
    WriteIniValues(kBookkeeping, entries, fileName_); // a file that cannot be written loses the write silently
}

std::string IniManager::ReadValue(std::string_view section, std::string_view entry, std::string_view defaultValue) {
    std::lock_guard guard(lock_);
    return ReadIniValue(section, entry, defaultValue, fileName_);
}

void IniManager::WriteValue(std::string_view section, std::string_view entry, std::string_view value) {
    std::lock_guard guard(lock_);
    WriteIniValue(section, entry, value, fileName_); // a file that cannot be written loses the write silently
}

void IniManager::LoadPreserved() {}

void IniManager::RemoveEntry(std::string_view section, std::string_view entry) {
    std::lock_guard guard(lock_);
    RemoveIniEntry(section, entry, fileName_);
}

void IniManager::StorePreserved() {}

void IniManager::LoadWindowPlacement(std::string_view section, WindowPlacementData& data, bool resizable) {
    std::lock_guard guard(lock_);
    const std::string maximize = ReadValue(section, kMaximize, "");
    data.stored = maximize == "Yes" || maximize == "No";
    if (!data.stored) {
        return;
    }
    data.maximized = maximize == "Yes";
    data.minimized = ReadValue(section, kMinimize, "") == "Yes";
    data.x = WholeNumber(ReadValue(section, kXPos, std::to_string(data.x)));
    data.y = WholeNumber(ReadValue(section, kYPos, std::to_string(data.y)));
    if (resizable) {
        data.width = WholeNumber(ReadValue(section, kWidth, std::to_string(data.width)));
        data.height = WholeNumber(ReadValue(section, kHeight, std::to_string(data.height)));
    }
}

void IniManager::StoreWindowPlacement(std::string_view section, const WindowPlacementData& data, bool resizable) {
    std::lock_guard guard(lock_);
    WriteValue(section, kMaximize, YesNo(data.maximized));
    WriteValue(section, kMinimize, YesNo(data.minimized));
    if (data.maximized || data.minimized) {
        for (const auto entry : {kXPos, kYPos, kWidth, kHeight}) {
            RemoveEntry(section, entry);
        }
        return;
    }
    WriteValue(section, kXPos, std::to_string(data.x));
    WriteValue(section, kYPos, std::to_string(data.y));
    if (resizable) {
        WriteValue(section, kWidth, std::to_string(data.width));
        WriteValue(section, kHeight, std::to_string(data.height));
    }
}

std::string IniManager::FileName() const {
    std::lock_guard guard(lock_);
    return fileName_;
}

std::vector<std::string> IniManager::BookkeepingItems() const {
    std::lock_guard guard(lock_);
    return sectors_;
}

namespace {

std::atomic<IniManager*> globalManager{nullptr};

} // namespace

IniManager& GlobalIniManager() {
    static IniManager unopened;
    IniManager* manager = globalManager.load();
    return manager ? *manager : unopened;
}

void SetGlobalIniManager(IniManager* manager) {
    globalManager.store(manager);
}

} // namespace platform::settings
