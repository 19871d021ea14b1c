#pragma once

// Internal to the store: the one place that includes the engine's header.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <string>
#include <unordered_map>

namespace platform::store {

inline constexpr const char* kCaseCollation = "tavlo_case";
inline constexpr const char* kNoCaseCollation = "tavlo_nocase";

// Other processes wait this long for a lock before a write or read gives up.
inline constexpr int kBusyTimeoutMs = 8000;

// Owns one connection and the statements prepared on it. Statements stay prepared for the life of the
// connection; users reset them after each use (StatementUse) so that none keeps a lock between calls.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens with the given flags and installs the collations and the busy timeout. On failure answers the
    // engine's code and leaves the object closed.
    int Open(const std::string& name, int flags);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }

    // A cached statement, or nullptr with the engine's message in Message().
    sqlite3_stmt* Prepare(const std::string& sql);
    int Exec(const char* sql);
    std::string Message() const;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// Resets and clears a statement's bindings when it goes out of scope.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        if (statement_ != nullptr) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Registers the two key collations on a connection.
int InstallCollations(sqlite3* db);

// The store's answer code for an engine result code that is no success: a lock held by another process,
// a full disk, a failing disk and a read-only file system by name, anything else `otherwise`.
int CodeOfEngineError(int engineCode, int otherwise);

} // namespace platform::store
