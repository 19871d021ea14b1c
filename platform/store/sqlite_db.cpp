/*
 * Wraps one SQLite connection: it opens the connection with the locale's two collations and a busy
 * timeout, caches prepared statements by their SQL text, and maps engine result codes onto the
 * store's answer codes. Open first closes any earlier connection. Close finalizes every cached
 * statement before closing the handle, because those statements belong to that connection.
 */
#include "platform/store/sqlite_db.h"

#include "platform/store/store_error.h"
#include "platform/text/locale.h"

#include <string_view>

namespace platform::store {

namespace {

// Collation callback: the engine passes each text as a byte range with a length and no terminator,
// so both become string_views and are ordered by the locale's weights. The first argument is the
// user data, which is registered as nullptr.
int CompareCase(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return platform::text::Compare(std::string_view(static_cast<const char*>(a), lengthA),
                                   std::string_view(static_cast<const char*>(b), lengthB));
}

// Same shape as CompareCase, but both texts are ordered under their upper-case pairs, so texts
// that differ only in case compare equal.
int CompareNoCase(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return platform::text::CompareNoCase(std::string_view(static_cast<const char*>(a), lengthA),
                                         std::string_view(static_cast<const char*>(b), lengthB));
}

} // namespace

// The second collation is registered only if the first succeeded, and the first failing code is
// the one returned.
int InstallCollations(sqlite3* db) {
    int rc = sqlite3_create_collation_v2(db, kCaseCollation, SQLITE_UTF8, nullptr, CompareCase, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_collation_v2(db, kNoCaseCollation, SQLITE_UTF8, nullptr, CompareNoCase, nullptr);
    }
    return rc;
}

int CodeOfEngineError(int engineCode, int otherwise) {
    // Masking keeps the primary code, because Open turns on extended codes. For example,
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xFF is 10, which is SQLITE_IOERR, so the result is
    // kDiskError.
    switch (engineCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kBusy;
    case SQLITE_FULL:
        return kDiskFull;
    case SQLITE_IOERR:
        return kDiskError;
    case SQLITE_READONLY:
        return kReadOnlyDisk;
    default:
        return otherwise;
    }
}

Database::~Database() {
    Close();
}

int Database::Open(const std::string& name, int flags) {
    // Closing first means a reopened object keeps neither the old handle nor its statements.
    Close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        rc = InstallCollations(db);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_busy_timeout(db, kBusyTimeoutMs);
    }
    // The engine may hand back a handle even when it fails, so the handle is closed here and db_
    // stays nullptr, and IsOpen answers false.
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return rc;
    }
    sqlite3_extended_result_codes(db, 1);
    db_ = db;
    return SQLITE_OK;
}

void Database::Close() {
    // Finalizing the statements first lets sqlite3_close_v2 free the connection at once instead of
    // deferring it.
    for (auto& entry : statements_) {
        sqlite3_finalize(entry.second);
    }
    statements_.clear();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Two callers preparing the same text get the same statement object, so each use must reset it
// afterwards (StatementUse).
sqlite3_stmt* Database::Prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    // On failure nothing is cached, so a later call with the same text tries again, and the
    // engine's message stays readable through Message().
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    statements_.emplace(sql, statement);
    return statement;
}

int Database::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

std::string Database::Message() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "no connection";
}

} // namespace platform::store
