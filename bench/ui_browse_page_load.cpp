// One page load of a list controller over an in-memory table of 1,000 to 100,000 rows: the load reads one
// page from a key position, so its time should not grow with the table.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/browse/browse_manager.h"
#include "platform/store/error_manager.h"
#include "platform/store/file_manager.h"
#include "platform/store/schema.h"
#include "platform/text/locale.h"

namespace {

using namespace platform::store;
using namespace platform::ui;

struct Firm {
    std::string FIRMAADI;
};

const RecordSchema& FirmSchema() {
    // Built once as a function-local static: one 20-character text field and a unique key on it
    // that ignores case.
    static const RecordSchema schema = SchemaBuilder<Firm>(20)
                                           .FixedText("FIRMAADI", &Firm::FIRMAADI, 20)
                                           .Key("FIR:Key", {Asc("FIRMAADI")}, {.unique = true, .caseSensitive = false})
                                           .Build();
    return schema;
}

// The file is bound to the address of record, so each TryAdd stores whatever record holds at that
// moment.
struct Table {
    explicit Table(int rows) {
        file.BindRecord(&FirmSchema(), &record);
        file.SetLabel("Firma");
        // The row count in the name gives each table size its own file.
        file.SetFileName("bench-firma-" + std::to_string(rows) + ".DAT");
        file.SetStore(StoreKind::MemoryTable);
        file.AttachErrorManager(&errors);
        file.Setup();
        file.DefineKey("FIR:Key");
        file.OpenFile();
        char name[16];
        for (int i = 1; i <= rows; ++i) {
            // Zero padding keeps key order the same as number order: F0000001 through F0100000 fit
            // in 8 characters, inside the 20-character field.
            std::snprintf(name, sizeof name, "F%07d", i);
            file.ClearRecord();
            record.FIRMAADI = name;
            file.TryAdd();
        }
    }
    ErrorManager errors;
    FileManager file;
    Firm record;
};

WindowSpec ListWindow() {
    WindowSpec spec;
    spec.width = 120;
    spec.height = 282;
    spec.font = FontSpec{"DejaVu Sans", 9, 700, kNoColour};
    spec.controls = {{"?LIST", ControlKind::List, 2, 2, 109, 282, "Firma Adı"}};
    return spec;
}

// Tables are cached per size, so filling them happens once and outside any timed loop.
Table& TableOf(int rows) {
    static std::map<int, std::unique_ptr<Table>> tables;
    auto& table = tables[rows];
    if (!table) {
        table = std::make_unique<Table>(rows);
    }
    return *table;
}

// A page down from the middle of the table, then back: each iteration is one page load.
void PageLoad(benchmark::State& state) {
    Table& table = TableOf(int(state.range(0)));
    WindowController window(ListWindow());
    window.ControlAs<BrowseList>("?LIST")->SetRowHeight(14);
    BrowseManager browse;
    browse.Setup(window, "?LIST", table.file);
    browse.DefineSortOrder("FIR:Key");
    browse.AttachLocator("FIR:FIRMAADI");
    browse.AttachColumn("FIR:FIRMAADI");
    // Positioned before the loop, so the locate is not timed.
    browse.Locate("F");
    bool down = true;
    for (auto _ : state) {
        // Alternating down and up keeps the view swinging between two pages, so it never reaches
        // either end of the table.
        browse.OnScroll(down ? EventKind::PageDown : EventKind::PageUp);
        down = !down;
    }
    state.counters["rows/load"] = double(browse.RowsRead()) / double(state.iterations());
}

BENCHMARK(PageLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Offscreen is only a default: a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    platform::text::InstallTurkishLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
