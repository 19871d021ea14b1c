#pragma once

// Real in-memory record tables for the list controller's tests: firms, and modules related to firms.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/browse/browse_manager.h"
#include "platform/store/error_manager.h"
#include "platform/store/file_manager.h"
#include "platform/ui/layout.h"

namespace ui_test {

struct Firm {
    std::string FIRMAADI;
    std::int16_t SIRANO = 0;
};

struct Module {
    std::string FIRMAAD;
    std::string AD;
};

// An open in-memory table of firms (key "FIR:Key", name ascending, without regard to case).
class FirmTable {
public:
    explicit FirmTable(const std::vector<std::string>& names);
    ~FirmTable();
    platform::store::FileManager file;
    Firm record;
    platform::store::ErrorManager errors;
};

// A second station on the rows of a firm table: its own manager and buffer, the same rows.
class FirmStation {
public:
    explicit FirmStation(const FirmTable& table);
    ~FirmStation();
    platform::store::FileManager file;
    Firm record;
    platform::store::ErrorManager errors;
};

// An open in-memory table of modules (key "PRG:Key": firm ascending, module descending).
class ModuleTable {
public:
    explicit ModuleTable(std::initializer_list<std::pair<const char*, const char*>> rows);
    ~ModuleTable();
    platform::store::FileManager file;
    Module record;
    platform::store::ErrorManager errors;
};

// "F00001" ... : n firm names in key order.
std::vector<std::string> NumberedFirms(int n);

// The values of a field in the rows a list controller shows.
std::vector<std::string> QueueColumn(const platform::ui::BrowseManager& browse, const char* field);

// A window with two lists, rows of 14 pixels.
platform::ui::WindowSpec TwoListWindow();

} // namespace ui_test
