#pragma once

// Direct access to a store file under its owner name, for tests that damage or inspect a file behind the
// file manager's back.

#include "platform/store/owner_key.h"
#include "platform/store/sqlite_db.h"

#include <string>

namespace store_test {

class RawFile {
public:
    RawFile(const std::string& path, const std::string& owner) {
        db_.Open(path, SQLITE_OPEN_READWRITE);
        std::string key = platform::store::RawKeyForOwner(owner);
        sqlite3_key(db_.Handle(), key.data(), static_cast<int>(key.size()));
    }
    bool Exec(const std::string& sql) { return db_.Exec(sql.c_str()) == SQLITE_OK; }
    long long Number(const std::string& sql) {
        sqlite3_stmt* statement = db_.Prepare(sql);
        if (statement == nullptr) {
            return -1;
        }
        platform::store::StatementUse use(statement);
        return sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    }
    platform::store::Database& Db() { return db_; }

private:
    platform::store::Database db_;
};

} // namespace store_test
