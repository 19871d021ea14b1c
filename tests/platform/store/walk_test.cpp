// Walks in key order: starting at a key position, both directions, deletes and adds between reads, range
// limits and positions as a list window uses them.

#include "platform/store/cursor.h"
#include "platform/store/store_error.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

namespace store_test {
namespace {

using platform::store::Cursor;
using platform::store::kEndOfFile;
using platform::store::kNoError;
using Strings = std::vector<std::string>;

class WalkTest : public YearTableTest {
protected:
    void SetUp() override {
        YearTableTest::SetUp();
        for (const char* firm : {"Alfa", "Beta"}) {
            for (const char* module : {"FENTAL", "SUVANI"}) {
                for (const char* name : {"2022", "2023", "2024"}) {
                    ASSERT_EQ(Add(firm, module, name), kNoError);
                }
            }
        }
    }
    void Position(const std::string& firm, const std::string& module, const std::string& name) {
        file.ClearRecord();
        year.FIRMAAD = firm;
        year.PRGAD = module;
        year.AD = name;
        file.SetPosition("YIL:Key");
    }
    std::string Current() const { return year.FIRMAAD + "/" + year.PRGAD + "/" + year.AD; }
};

TEST_F(WalkTest, StartAtKeyPositionFindsTheFirstRecordAtOrAfterIt) {
    struct Case {
        const char* firm;
        const char* module;
        const char* name;
        bool forward;
        const char* expected; // nullptr: end of file
    };
    const Case cases[] = {
        // Years descend, so "ZZZZ" stands before every year of a module: the firm's first record.
        {"Beta", "", "ZZZZ", true, "Beta/FENTAL/2024"},
        {"Alfa", "SUVANI", "2023", true, "Alfa/SUVANI/2023"},  // an existing value is itself the answer
        {"Alfa", "SUVANI", "2023", false, "Alfa/SUVANI/2023"}, // in both directions
        {"Alfa", "suvani", "2025", true, "Alfa/SUVANI/2024"},  // between values; the key ignores case
        {"Alfa", "SUVANI", "2021", true, "Beta/FENTAL/2024"},
        {"Alfa", "SUVANI", "2021", false, "Alfa/SUVANI/2022"},
        {"Gama", "", "", true, nullptr},
        {"Aaa", "", "", false, nullptr},
    };
    for (const auto& c : cases) {
        Position(c.firm, c.module, c.name);
        int rc = c.forward ? file.ReadNext() : file.ReadPrevious();
        if (c.expected == nullptr) {
            EXPECT_EQ(rc, kEndOfFile) << c.firm;
        } else {
            ASSERT_EQ(rc, kNoError) << c.firm << "/" << c.module << "/" << c.name;
            EXPECT_EQ(Current(), c.expected) << c.firm << "/" << c.module << "/" << c.name;
        }
    }
}

TEST_F(WalkTest, WalkByAKeyTheLayoutLacksReadsNothing) {
    file.SetOrder("YIL:Yok");
    EXPECT_EQ(file.ReadNext(), platform::store::kBadDeclaration);
    file.SetOrder("YIL:Key");
    EXPECT_EQ(file.ReadNext(), kNoError);
}

TEST_F(WalkTest, ChangingDirectionReturnsTheNeighbourOfTheLastRecord) {
    Position("Alfa", "SUVANI", "2023");
    ASSERT_EQ(file.ReadNext(), kNoError);
    ASSERT_EQ(file.ReadNext(), kNoError);
    EXPECT_EQ(Current(), "Alfa/SUVANI/2022");
    ASSERT_EQ(file.ReadPrevious(), kNoError);
    EXPECT_EQ(Current(), "Alfa/SUVANI/2023");
    ASSERT_EQ(file.ReadPrevious(), kNoError);
    EXPECT_EQ(Current(), "Alfa/SUVANI/2024");
}

TEST_F(WalkTest, DeletingTheRecordLastReadKeepsTheWalkGoing) {
    // Every second record goes; with more rows than one read-ahead holds.
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(Add("Gama", "FENTAL", std::to_string(1000 + i)), kNoError);
    }
    Strings kept;
    file.SetOrder("YIL:Key");
    bool drop = false;
    while (file.ReadNext() == kNoError) {
        if (drop) {
            ASSERT_EQ(file.DeleteRecord(), kNoError) << Current();
        } else {
            kept.push_back(Current());
        }
        drop = !drop;
    }
    EXPECT_EQ(kept.size(), 81u);
    EXPECT_EQ(file.Records(), 81);
    file.SetOrder("YIL:Key");
    EXPECT_EQ(Walk(), kept);

    // Emptying a register the way the rebuild does it: read, delete, read ...
    file.SetOrder();
    while (file.ReadNext() == kNoError) {
        ASSERT_EQ(file.DeleteRecord(), kNoError);
    }
    EXPECT_EQ(file.Records(), 0);
}

TEST_F(WalkTest, RefusedAddLeavesTheWalkAndTheRecordLastReadAsTheyWere) {
    file.SetOrder("YIL:Key");
    const Strings all = Walk();
    ASSERT_EQ(all.size(), 12u);
    // As the rebuild meets a second folder name its key takes for the first: the add is refused between
    // two reads, and the delete that follows still takes the record read, not the one refused.
    Strings seen;
    file.SetOrder("YIL:Key");
    while (file.ReadNext() == kNoError) {
        seen.push_back(Current());
        const std::string firm = year.FIRMAAD;
        const std::string module = year.PRGAD;
        const std::string name = year.AD;
        ASSERT_EQ(Add(platform::text::Upper(firm), platform::text::Lower(module), name + "  "),
                  platform::store::kDuplicateKey)
            << seen.back();
        ASSERT_EQ(file.DeleteRecord(), kNoError) << seen.back();
    }
    EXPECT_EQ(seen, all);
    EXPECT_EQ(file.Records(), 0);
}

TEST_F(WalkTest, ThousandsOfWritesKeepEveryRowAndRefuseEveryDuplicate) {
    // Enough writes to cross the register's periodic commits more than once.
    constexpr int kRows = 9000;
    for (int i = 0; i < kRows; ++i) {
        ASSERT_EQ(Add("Çok", "FENTAL", std::to_string(i)), kNoError) << i;
        if (i % 1000 == 999) {
            EXPECT_EQ(Add("çOK", "fental", std::to_string(i)), platform::store::kDuplicateKey) << i;
        }
    }
    EXPECT_EQ(file.Records(), 12 + kRows);
    file.ClearRecord();
    year.FIRMAAD = "Çok";
    year.PRGAD = "FENTAL";
    year.AD = "8999";
    file.SetPosition("YIL:Key");
    ASSERT_EQ(file.ReadNext(), kNoError);
    EXPECT_EQ(Current(), "Çok/FENTAL/8999");
    file.SetOrder();
    int deleted = 0;
    while (file.ReadNext() == kNoError) {
        ASSERT_EQ(file.DeleteRecord(), kNoError);
        ++deleted;
    }
    EXPECT_EQ(deleted, 12 + kRows);
    EXPECT_EQ(file.Records(), 0);
}

TEST_F(WalkTest, RecordsAddedByAnotherInstanceDuringAWalkAreSeen) {
    platform::store::FileManager other;
    Year otherYear;
    Bind(other, YearSchema(), otherYear, platform::store::StoreKind::MemoryTable, file.FileName(), manager);
    ASSERT_EQ(other.OpenFile(), kNoError);
    file.SetOrder("YIL:Key");
    ASSERT_EQ(file.ReadNext(), kNoError);
    ASSERT_EQ(Current(), "Alfa/FENTAL/2024");
    // Sorts right after the record just read; a stale read-ahead would skip it.
    otherYear = {"Alfa", 0, "FENTAL", "20235"};
    ASSERT_EQ(other.TryAdd(), kNoError);
    ASSERT_EQ(file.ReadNext(), kNoError);
    EXPECT_EQ(Current(), "Alfa/FENTAL/20235");
    other.Shutdown();
}

TEST_F(WalkTest, RangeLimitsTheWalkToTheLeadingKeyValues) {
    Cursor cursor(file);
    ASSERT_EQ(cursor.SetOrder("YIL:Key"), kNoError);
    cursor.LimitRange(2);
    file.ClearRecord();
    year.FIRMAAD = "beta"; // the range compares like the key, without regard to case
    year.PRGAD = "FENTAL";
    cursor.Start();
    Strings forward;
    while (cursor.Next() == kNoError) {
        forward.push_back(Current());
    }
    EXPECT_EQ(forward, (Strings{"Beta/FENTAL/2024", "Beta/FENTAL/2023", "Beta/FENTAL/2022"}));

    file.ClearRecord();
    year.FIRMAAD = "Alfa";
    cursor.LimitRange(1);
    cursor.Start();
    Strings backward;
    while (cursor.Previous() == kNoError) {
        backward.push_back(Current());
    }
    EXPECT_EQ(backward, (Strings{"Alfa/SUVANI/2022", "Alfa/SUVANI/2023", "Alfa/SUVANI/2024", "Alfa/FENTAL/2022",
                                 "Alfa/FENTAL/2023", "Alfa/FENTAL/2024"}));
}

TEST_F(WalkTest, OrderByFieldsThatAreNoKeyPagesLikeAKey) {
    Cursor cursor(file);
    using platform::store::Asc;
    using platform::store::Desc;
    ASSERT_EQ(cursor.SetOrderBy({Asc("AD"), Desc("FIRMAAD"), Asc("PRGAD")}, false), kNoError);
    cursor.Start();
    Strings page;
    for (int i = 0; i < 5 && cursor.Next() == kNoError; ++i) {
        page.push_back(Current());
    }
    EXPECT_EQ(page, (Strings{"Beta/FENTAL/2022", "Beta/SUVANI/2022", "Alfa/FENTAL/2022", "Alfa/SUVANI/2022",
                             "Beta/FENTAL/2023"}));
    ASSERT_EQ(cursor.StartAfter(cursor.Position()), kNoError);
    ASSERT_EQ(cursor.Next(), kNoError);
    EXPECT_EQ(Current(), "Beta/SUVANI/2023");
    ASSERT_EQ(cursor.Previous(), kNoError);
    EXPECT_EQ(Current(), "Beta/FENTAL/2023");
    EXPECT_EQ(cursor.SetOrderBy({Asc("YOK")}, false), platform::store::kBadDeclaration);
    EXPECT_EQ(cursor.Next(), platform::store::kBadDeclaration);
}

TEST_F(WalkTest, PagesContinueFromAPositionInBothDirections) {
    Cursor cursor(file);
    ASSERT_EQ(cursor.SetOrder("YIL:Key"), kNoError);
    cursor.Start();
    Strings page;
    std::string last;
    for (int i = 0; i < 4 && cursor.Next() == kNoError; ++i) {
        page.push_back(Current());
        last = cursor.Position();
    }
    ASSERT_EQ(page.size(), 4u);
    ASSERT_EQ(cursor.StartAfter(last), kNoError);
    ASSERT_EQ(cursor.Next(), kNoError);
    EXPECT_EQ(Current(), "Alfa/SUVANI/2023");
    ASSERT_EQ(cursor.StartAfter(last), kNoError);
    ASSERT_EQ(cursor.Previous(), kNoError);
    EXPECT_EQ(Current(), page[2]);

    // A position fetches its record again, and fails once the record is gone.
    ASSERT_EQ(file.TryReget(last), kNoError);
    EXPECT_EQ(Current(), page[3]);
    ASSERT_EQ(file.DeleteRecord(), kNoError);
    EXPECT_EQ(file.TryReget(last), platform::store::kNotFound);
    EXPECT_EQ(cursor.StartAfter(last), platform::store::kNotFound);
}

} // namespace
} // namespace store_test
