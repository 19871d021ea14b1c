#pragma once

// Helpers shared by the store's test files.

#include "platform/store/file_manager.h"
#include "platform/text/locale.h"
#include "store_fixtures.h"
#include "store_test_records.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace store_test {

// In-memory tables live as long as the process: every test takes names of its own.
inline std::string UniqueTableName(const std::string& stem) {
    static std::atomic<int> counter{0};
    return stem + "-" + std::to_string(++counter) + ".DAT";
}

// A parameter-like file bound to its own recording error manager, not yet opened.
struct ParamFile {
    explicit ParamFile(const std::string& path) {
        Bind(file, ParamSchema(), record, platform::store::StoreKind::EncryptedFile, path, manager);
    }
    platform::store::ErrorManager manager;
    tavlo::test::RecordingErrors errors{manager};
    platform::store::FileManager file;
    Param record;
};

// A register of years in memory, opened, with the messages recorded.
class YearTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::text::InstallTurkishLocale();
        Bind(file, YearSchema(), year, platform::store::StoreKind::MemoryTable, UniqueTableName("Yil"), manager);
        ASSERT_EQ(file.OpenFile(), 0);
    }
    void TearDown() override { file.Shutdown(); }

    int Add(const std::string& firm, const std::string& module, const std::string& name) {
        file.ClearRecord();
        year.FIRMAAD = firm;
        year.PRGAD = module;
        year.AD = name;
        return file.TryAdd();
    }

    // Every record read by repeated next (or previous) calls, as "firm/module/year".
    std::vector<std::string> Walk(bool forward = true) {
        std::vector<std::string> out;
        while ((forward ? file.ReadNext() : file.ReadPrevious()) == 0) {
            out.push_back(year.FIRMAAD + "/" + year.PRGAD + "/" + year.AD);
        }
        return out;
    }

    platform::store::ErrorManager manager;
    tavlo::test::RecordingErrors errors{manager};
    platform::store::FileManager file;
    Year year;
};

} // namespace store_test
