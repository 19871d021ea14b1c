// Every query of a walk or a fetch is answered from its key's index, in index order: a page of rows then
// costs the rows it returns, whatever the size of the file.

#include "platform/store/schema_check.h"
#include "platform/store/sql_text.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

namespace store_test {
namespace {

using namespace platform::store;

std::string Plan(Database& db, const std::string& sql) {
    sqlite3_stmt* statement = db.Prepare("EXPLAIN QUERY PLAN " + sql);
    if (statement == nullptr) {
        return "prepare failed: " + db.Message();
    }
    StatementUse use(statement);
    std::string plan;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        plan += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
        plan += "; ";
    }
    return plan;
}

TEST(QueryPlanTest, WalksAndFetchesUseTheKeyIndexWithoutSorting) {
    platform::text::InstallTurkishLocale();
    for (const RecordSchema* schema : {&YearSchema(), &ParamSchema()}) {
        Database db;
        ASSERT_EQ(db.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
        ASSERT_EQ(CreateSchema(db, *schema).code, 0);
        for (std::size_t k = 0; k < schema->keys.size(); ++k) {
            const KeyDefinition& key = schema->keys[k];
            const std::string index = "INDEX " + IndexName(k);
            for (bool forward : {true, false}) {
                for (std::size_t eq = 0; eq <= key.components.size(); ++eq) {
                    for (Bound bound : {Bound::None, Bound::Component, Bound::RowId}) {
                        if ((bound == Bound::Component) == (eq == key.components.size()) && bound != Bound::None) {
                            continue; // a component bound needs a component after the equal ones
                        }
                        std::string plan = Plan(db, WalkSql(*schema, &key, eq, bound, forward));
                        SCOPED_TRACE(key.label + " eq=" + std::to_string(eq) + " bound=" +
                                     std::to_string(static_cast<int>(bound)) + (forward ? " next" : " previous"));
                        EXPECT_NE(plan.find(index), std::string::npos) << plan;
                        // A unique key with every component fixed holds one row at most: its sort costs nothing.
                        bool singleRow = key.options.unique && eq == key.components.size() && bound == Bound::None;
                        if (!singleRow) {
                            EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
                        }
                    }
                }
            }
            std::string plan = Plan(db, FetchSql(*schema, key));
            EXPECT_NE(plan.find(index), std::string::npos) << plan;
        }
    }
}

} // namespace
} // namespace store_test
