/*
 * Builds real in-memory record tables for the list controller's tests. Open binds a static schema
 * and a record buffer to a FileManager, chooses memory-table storage, defines every key of the
 * schema and opens the file, throwing if it does not open. The table constructors then add their
 * rows through that same buffer. FirmStation opens a second manager on an existing firm table by
 * reusing its file name, and each class shuts its manager down in its destructor.
 */
#include "browse_fixture.h"

#include <atomic>
#include <cstdio>
#include <stdexcept>

#include "platform/store/schema.h"

namespace ui_test {
namespace {

using namespace platform::store;

const RecordSchema& FirmSchema() {
    // The schema is static so it outlives every manager, since BindRecord is given its address.
    // The key is unique and ignores case, so "alfa" sorts before "Beta".
    static const RecordSchema schema = SchemaBuilder<Firm>(22)
                                           .FixedText("FIRMAADI", &Firm::FIRMAADI, 20)
                                           .Int16("SIRANO", &Firm::SIRANO)
                                           .Key("FIR:Key", {Asc("FIRMAADI")}, {.unique = true, .caseSensitive = false})
                                           .Build();
    return schema;
}

const RecordSchema& ModuleSchema() {
    // Modules sort by firm ascending, then by module name descending within a firm.
    static const RecordSchema schema =
        SchemaBuilder<Module>(40)
            .FixedText("FIRMAAD", &Module::FIRMAAD, 20)
            .FixedText("AD", &Module::AD, 20)
            .Key("PRG:Key", {Asc("FIRMAAD"), Desc("AD")}, {.unique = true, .caseSensitive = false})
            .Build();
    return schema;
}

// In-memory tables live as long as the process: each table takes a name of its own.
std::string UniqueName(const char* stem) {
    // The atomic counter keeps names distinct across tables made anywhere in the process, for
    // example "Firma-ui-1.DAT" and then "Firma-ui-2.DAT".
    static std::atomic<int> counter{0};
    return std::string(stem) + "-ui-" + std::to_string(++counter) + ".DAT";
}

template <class Record>
void Open(FileManager& file, const RecordSchema& schema, Record& record, ErrorManager& errors, const char* stem,
          const std::string& name = {}) {
    file.BindRecord(&schema, &record);
    file.SetLabel(stem);
    // Passing an existing table's name opens the same rows instead of a new table.
    file.SetFileName(name.empty() ? UniqueName(stem) : name);
    file.SetStore(StoreKind::MemoryTable);
    file.AttachErrorManager(&errors);
    file.SetCreate(true);
    file.Setup();
    // Keys are defined after Setup and before OpenFile, one for each key in the schema.
    for (const auto& key : schema.keys) {
        file.DefineKey(key.label);
    }
    if (file.OpenFile() != 0) {
        throw std::runtime_error("the test table did not open");
    }
}

} // namespace

FirmTable::FirmTable(const std::vector<std::string>& names) {
    Open(file, FirmSchema(), record, errors, "Firma");
    // SIRANO counts the names from 1 in the order given, so it gives an order independent of the
    // name key.
    std::int16_t number = 0;
    for (const std::string& name : names) {
        file.ClearRecord();
        record.FIRMAADI = name;
        record.SIRANO = ++number;
        // A repeated name, even with different case, breaks the unique key, so the add fails and
        // the constructor throws.
        if (file.TryAdd() != 0) {
            throw std::runtime_error("a test firm was not added");
        }
    }
}

FirmTable::~FirmTable() {
    file.Shutdown();
}

FirmStation::FirmStation(const FirmTable& table) {
    Open(file, FirmSchema(), record, errors, "Firma", table.file.FileName());
}

FirmStation::~FirmStation() {
    file.Shutdown();
}

ModuleTable::ModuleTable(std::initializer_list<std::pair<const char*, const char*>> rows) {
    Open(file, ModuleSchema(), record, errors, "Prg");
    for (const auto& [firm, module] : rows) {
        file.ClearRecord();
        record.FIRMAAD = firm;
        record.AD = module;
        if (file.TryAdd() != 0) {
            throw std::runtime_error("a test module was not added");
        }
    }
}

ModuleTable::~ModuleTable() {
    file.Shutdown();
}

std::vector<std::string> NumberedFirms(int n) {
    std::vector<std::string> names;
    char buffer[16];
    for (int i = 1; i <= n; ++i) {
        // Zero padding makes text order match number order, so "F00009" comes before "F00010".
        std::snprintf(buffer, sizeof buffer, "F%05d", i);
        names.emplace_back(buffer);
    }
    return names;
}

std::vector<std::string> QueueColumn(const platform::ui::BrowseManager& browse, const char* field) {
    std::vector<std::string> out;
    // Reads only the rows loaded into the controller's queue, in display order.
    for (int row = 0; row < int(browse.Queue().size()); ++row) {
        out.push_back(browse.QueueValue(row, field));
    }
    return out;
}

platform::ui::WindowSpec TwoListWindow() {
    using namespace platform::ui;
    WindowSpec spec;
    spec.caption = "Listeler";
    spec.width = 220;
    spec.height = 200;
    spec.font = FontSpec{"DejaVu Sans", 9, 400, kNoColour};
    spec.controls = {
        {"?LIST", ControlKind::List, 2, 2, 100, 190, "Firma Adı"},
        {"?LIST:2", ControlKind::List, 110, 2, 100, 190, "Program Adı"},
        {"?BUTTON:OK", ControlKind::Button, 2, 190, 40, 10, "&Tamam"},
    };
    return spec;
}

} // namespace ui_test
