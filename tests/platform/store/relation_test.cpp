// Open counts, relations of three registers opened and closed together, and the sharing of in-memory
// tables between the instances of several threads.

#include "platform/store/relation_manager.h"
#include "platform/store/store_error.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace store_test {
namespace {

using platform::store::FileManager;
using platform::store::kLevelBenign;
using platform::store::kNoError;
using platform::store::kRelationNone;
using platform::store::RelationManager;
using platform::store::StoreKind;

// Three registers related like firms, modules and years; each counts its DefineRelations calls.
struct Register {
    // The file and the Year buffer of one register, each bound to a memory table of its own name.
    FileManager file;
    Year record;
    RelationManager* relations = nullptr;
};

// The top of the chain has one relation to its child by YIL:Key, linked on FIRMAAD. `defined` lets
// the tests see when, and how often, the declarations run.
class FirmRelations : public RelationManager {
public:
    void DefineRelations() override {
        ++defined;
        DefineRelation(*child, kRelationNone, kRelationNone, "YIL:Key");
        DefineRelationLink("FIRMAAD", 20, "FIRMAAD", 20);
    }
    RelationManager* child = nullptr;
    int defined = 0;
};

// The parent relation is declared first and the child second. Both links go to the latest
// relation, so the test finds `Relations()[0]` not a child relation and `Relations()[1]` with two
// links.
class ModuleRelations : public RelationManager {
public:
    void DefineRelations() override {
        ++defined;
        DefineRelation(*parent);
        DefineRelation(*child, kRelationNone, kRelationNone, "YIL:Key");
        DefineRelationLink("FIRMAAD", 20, "FIRMAAD", 20);
        DefineRelationLink("PRGAD", 20, "PRGAD", 20);
    }
    RelationManager* parent = nullptr;
    RelationManager* child = nullptr;
    int defined = 0;
};

class YearRelations : public RelationManager {
public:
    void DefineRelations() override {
        ++defined;
        DefineRelation(*parent);
    }
    RelationManager* parent = nullptr;
    int defined = 0;
};

class RelationTest : public ::testing::Test {
protected:
    // The three managers are set up before their pointers are wired. This works because
    // DefineRelations runs only on the first OpenFiles, as the laziness check shows.
    void SetUp() override {
        platform::text::InstallTurkishLocale();
        Register* registers[] = {&firms, &modules, &years};
        RelationManager* managers[] = {&firmRelations, &moduleRelations, &yearRelations};
        for (int i = 0; i < 3; ++i) {
            Bind(registers[i]->file, YearSchema(), registers[i]->record, StoreKind::MemoryTable,
                 UniqueTableName("Kayit"), manager);
            managers[i]->Setup(&registers[i]->file, 1);
        }
        firmRelations.child = &moduleRelations;
        moduleRelations.parent = &firmRelations;
        moduleRelations.child = &yearRelations;
        yearRelations.parent = &moduleRelations;
    }
    // Shutdown ends each memory table, since CloseFile alone leaves its rows in place.
    void TearDown() override {
        for (Register* r : {&firms, &modules, &years}) {
            r->file.Shutdown();
        }
    }
    std::vector<int> Counts() const {
        return {firms.file.OpenCount(), modules.file.OpenCount(), years.file.OpenCount()};
    }

    platform::store::ErrorManager manager;
    tavlo::test::RecordingErrors errors{manager};
    Register firms, modules, years;
    FirmRelations firmRelations;
    ModuleRelations moduleRelations;
    YearRelations yearRelations;
};

// OpenFile nests, and CloseFile only closes when the count reaches zero. A close beyond that
// returns an error and leaves the count at 0 instead of going negative.
TEST_F(RelationTest, OpenFileCountsAndCloseFileClosesAtZero) {
    ASSERT_EQ(firms.file.OpenFile(), kLevelBenign);
    ASSERT_EQ(firms.file.OpenFile(), kLevelBenign);
    EXPECT_EQ(firms.file.OpenCount(), 2);
    firms.file.CloseFile();
    EXPECT_TRUE(firms.file.IsOpen());
    firms.file.CloseFile();
    EXPECT_FALSE(firms.file.IsOpen());
    EXPECT_NE(firms.file.CloseFile(), kNoError) << "closing a closed file is an error, not a negative count";
    EXPECT_EQ(firms.file.OpenCount(), 0);
}

// Modules is already open once. Opening from the year end opens each of the three once more,
// giving {1,2,1}, and closing gives {0,1,0}, which leaves modules open for its earlier holder.
TEST_F(RelationTest, OpeningOneRegisterOpensAllThreeOnceAndClosingRestoresTheCounts) {
    ASSERT_EQ(modules.file.OpenFile(), kLevelBenign); // held open by someone else already
    EXPECT_EQ(firmRelations.defined + moduleRelations.defined + yearRelations.defined, 0) << "relations are lazy";

    ASSERT_EQ(yearRelations.OpenFiles(0), kLevelBenign);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(yearRelations.defined, 1);
    EXPECT_EQ(moduleRelations.defined, 1);
    EXPECT_EQ(firmRelations.defined, 1);

    ASSERT_EQ(yearRelations.CloseFiles(0), kLevelBenign);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 0}));
    EXPECT_FALSE(firms.file.IsOpen());
    EXPECT_TRUE(modules.file.IsOpen());

    // Opening from the firm end reaches the same counts. The defined counters total 3, one per
    // manager across both openings.
    ASSERT_EQ(firmRelations.OpenFiles(0), kLevelBenign);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 1}));
    firmRelations.CloseFiles(0);
    EXPECT_EQ(yearRelations.defined + moduleRelations.defined + firmRelations.defined, 3) << "declared once only";
    ASSERT_EQ(moduleRelations.Relations().size(), 2u);
    EXPECT_FALSE(moduleRelations.Relations()[0].relatedIsChild);
    EXPECT_EQ(moduleRelations.Relations()[1].links.size(), 2u);
}

// A memory table keeps its rows after the count reaches zero and the file closes.
TEST_F(RelationTest, RegisterRowsSurviveEveryClose) {
    ASSERT_EQ(years.file.OpenFile(), kLevelBenign);
    years.record = {"Firma", 0, "FENTAL", "2024"};
    ASSERT_EQ(years.file.TryAdd(), kNoError);
    years.file.CloseFile();
    ASSERT_FALSE(years.file.IsOpen());
    ASSERT_EQ(years.file.OpenFile(), kLevelBenign);
    EXPECT_EQ(years.file.Records(), 1);
}

// Four threads each add 100 rows of their own and try the same 100 shared rows, so the table ends
// with 4×100 + 100 = 500 rows. A TryAdd duplicate posts no message, so `errors` stays empty.
TEST(RegisterSharingTest, EveryThreadsInstanceReachesTheSameRows) {
    platform::text::InstallTurkishLocale();
    platform::store::ErrorManager manager;
    tavlo::test::RecordingErrors errors(manager);
    const std::string name = UniqueTableName("Paylasilan");
    constexpr int kThreads = 4;
    constexpr int kEach = 100;
    auto work = [&](int thread) {
        FileManager file; // one instance per thread, as the thread hooks build them
        Year year;
        Bind(file, YearSchema(), year, StoreKind::MemoryTable, name, manager);
        ASSERT_EQ(file.OpenFile(), kLevelBenign);
        // The firm names T0 to T3 keep each thread's rows from colliding with the other threads'
        // rows.
        const std::string firm = std::string("T").append(std::to_string(thread));
        for (int i = 0; i < kEach; ++i) {
            year = {firm, 0, "FENTAL", std::to_string(i)};
            ASSERT_EQ(file.TryAdd(), kNoError);
            // Every thread also adds one shared value: only the first add of it may succeed.
            year = {"Ortak", 0, "FENTAL", std::to_string(i)};
            int rc = file.TryAdd();
            ASSERT_TRUE(rc == kNoError || rc == platform::store::kDuplicateKey) << rc << " " << file.ErrorText();
            // Reading in key order after each add makes reads run while other threads are writing.
            file.SetOrder("YIL:Key");
            ASSERT_EQ(file.ReadNext(), kNoError);
        }
        file.CloseFile();
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(work, t);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    FileManager reader;
    Year year;
    // A new instance bound after every thread has closed its own still reaches the same rows,
    // because the closes did not empty the table.
    Bind(reader, YearSchema(), year, StoreKind::MemoryTable, name, manager);
    ASSERT_EQ(reader.OpenFile(), kLevelBenign);
    EXPECT_EQ(reader.Records(), kThreads * kEach + kEach);
    EXPECT_TRUE(errors.messages.empty());
    reader.Shutdown();
}

} // namespace
} // namespace store_test
