/*
 * Compares an engine database's catalogue with a declared record layout, creates the table and
 * indexes of a new file, rebuilds the key indexes and brings the schema version up to date. The
 * expected text comes from TableSql and IndexSql and is matched exactly against what the engine
 * stored, so those builders decide what counts as the same layout. Writes go through
 * InTransaction, so CreateSchema, BuildKeys and an upgrade each apply whole or are rolled back.
 * The collation stamp is kept in application_id and the schema version in user_version.
 */
#include "platform/store/schema_check.h"

#include "platform/store/collation_stamp.h"
#include "platform/store/sql_text.h"
#include "platform/store/store_error.h"

#include <map>

namespace platform::store {

namespace {

struct MasterEntry {
    std::string type;
    std::string sql;
};

// Maps each catalogue name to its type and creation text; an entry with no text, such as an index
// the engine made itself, gets an empty string. A prepare failure answers the handle's error code,
// and a step failure answers the step's own code.
int ReadMaster(Database& db, std::map<std::string, MasterEntry>& entries) {
    sqlite3_stmt* statement = db.Prepare("SELECT type, name, sql FROM sqlite_master");
    if (statement == nullptr) {
        return sqlite3_errcode(db.Handle());
    }
    StatementUse use(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(value != nullptr ? value : "");
        };
        entries[text(1)] = {text(0), text(2)};
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A lock another process held past the busy timeout is no damage to the file, nor is a full or failing
// disk: say which, whatever was asked.
StoreAnswer EngineFailure(Database& db, int code) {
    // The extended code of the handle's last error is passed along with the caller's code, and
    // CodeOfEngineError decides the answer.
    code = CodeOfEngineError(sqlite3_extended_errcode(db.Handle()), code);
    return {code, AnswerText(code, db.Message())};
}

// Runs body inside BEGIN IMMEDIATE ... COMMIT, rolling back on failure.
template <class Body> StoreAnswer InTransaction(Database& db, int failureCode, Body body) {
    // BEGIN IMMEDIATE takes the write lock before the body runs, so a lock held elsewhere fails
    // here and not halfway through the body.
    if (db.Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
        return EngineFailure(db, kSystemError);
    }
    StoreAnswer answer = body();
    if (answer.code == kNoError && db.Exec("COMMIT") != SQLITE_OK) {
        answer = EngineFailure(db, failureCode);
    }
    // Also reached when COMMIT itself failed, so nothing of the body stays applied.
    if (answer.code != kNoError) {
        db.Exec("ROLLBACK");
    }
    return answer;
}

StoreAnswer ExecAll(Database& db, const std::vector<std::string>& statements, int failureCode) {
    for (const auto& sql : statements) {
        // Stops at the first failing statement; the statements before it stay applied until the
        // surrounding transaction rolls back.
        if (db.Exec(sql.c_str()) != SQLITE_OK) {
            return EngineFailure(db, failureCode);
        }
    }
    return {};
}

std::vector<std::string> IndexStatements(const RecordSchema& schema) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < schema.keys.size(); ++i) {
        out.push_back(IndexSql(schema, i));
    }
    return out;
}

std::string StampStatement() {
    return "PRAGMA application_id = " + std::to_string(CollationStamp());
}

} // namespace

StoreAnswer CheckCollationStamp(Database& db) {
    sqlite3_stmt* statement = db.Prepare("PRAGMA application_id");
    if (statement == nullptr) {
        return EngineFailure(db, kNotADataFile);
    }
    StatementUse use(statement);
    if (sqlite3_step(statement) != SQLITE_ROW) {
        return EngineFailure(db, kNotADataFile);
    }
    // The value StampStatement wrote when the keys were last built must equal the CollationStamp
    // computed now.
    bool same = sqlite3_column_int(statement, 0) == CollationStamp();
    return same ? StoreAnswer{} : StoreAnswer{kKeysInvalid, AnswerText(kKeysInvalid, "sıralama tablosu değişmiş")};
}

StoreAnswer CompareSchema(Database& db, const RecordSchema& schema, bool checkKeys) {
    std::map<std::string, MasterEntry> entries;
    if (int rc = ReadMaster(db, entries); rc != SQLITE_OK) {
        return EngineFailure(db, kNotADataFile);
    }
    std::size_t indexes = 0;
    bool keysMatch = true;
    for (const auto& [name, entry] : entries) {
        if (entry.type == "index") {
            ++indexes;
            continue;
        }
        // Besides the record table, whose creation text must equal TableSql word for word, only
        // sqlite_sequence is allowed; the engine adds it for an AUTOINCREMENT column. Any view or
        // trigger fails as well.
        bool known = (name == kTableName && entry.sql == TableSql(schema)) || name == "sqlite_sequence";
        if (!known || entry.type != "table") {
            return {kNotADataFile, AnswerText(kNotADataFile, "kayıt düzeni programınkiyle uyuşmuyor: " + name)};
        }
    }
    if (entries.count(kTableName) == 0) {
        return {kNotADataFile, AnswerText(kNotADataFile, "kayıt tablosu yok")};
    }
    // Each declared key i needs an index named IndexName(i) with exactly IndexSql's text; the
    // count check below also catches extra indexes.
    for (std::size_t i = 0; i < schema.keys.size(); ++i) {
        auto found = entries.find(IndexName(i));
        keysMatch = keysMatch && found != entries.end() && found->second.sql == IndexSql(schema, i);
    }
    if (checkKeys && (!keysMatch || indexes != schema.keys.size())) {
        return {kKeysInvalid, AnswerText(kKeysInvalid)};
    }
    return {};
}

StoreAnswer CreateSchema(Database& db, const RecordSchema& schema) {
    return InTransaction(db, kSystemError, [&] {
        std::vector<std::string> statements{TableSql(schema)};
        for (auto& sql : IndexStatements(schema)) {
            statements.push_back(std::move(sql));
        }
        // The version and the stamp are set in the same transaction, so a half-made file never
        // looks complete.
        statements.push_back("PRAGMA user_version = " + std::to_string(schema.version));
        statements.push_back(StampStatement());
        return ExecAll(db, statements, kSystemError);
    });
}

StoreAnswer BuildKeys(Database& db, const RecordSchema& schema) {
    return InTransaction(db, kKeysInvalid, [&] {
        std::map<std::string, MasterEntry> entries;
        if (ReadMaster(db, entries) != SQLITE_OK) {
            return EngineFailure(db, kKeysInvalid);
        }
        std::vector<std::string> statements;
        for (const auto& [name, entry] : entries) {
            // Indexes the engine made for a constraint have no text and cannot be dropped.
            if (entry.type == "index" && !entry.sql.empty()) {
                statements.push_back("DROP INDEX \"" + name + "\"");
            }
        }
        for (auto& sql : IndexStatements(schema)) {
            statements.push_back(std::move(sql));
        }
        // user_version is left as it is; only the stamp is renewed, to the collation the indexes
        // were just built under.
        statements.push_back(StampStatement());
        return ExecAll(db, statements, kKeysInvalid);
    });
}

StoreAnswer CheckVersion(Database& db, const RecordSchema& schema, bool readOnly) {
    sqlite3_stmt* statement = db.Prepare("PRAGMA user_version");
    if (statement == nullptr) {
        return EngineFailure(db, kNotADataFile);
    }
    int version = 0;
    {
        StatementUse use(statement);
        if (sqlite3_step(statement) != SQLITE_ROW) {
            return EngineFailure(db, kNotADataFile);
        }
        version = sqlite3_column_int(statement, 0);
    }
    if (version < 1 || version > schema.version) {
        return {kNotADataFile, AnswerText(kNotADataFile, "şema sürümü " + std::to_string(version))};
    }
    if (version == schema.version) {
        return {};
    }
    if (readOnly) {
        return {kReadOnly, AnswerText(kReadOnly, "eski sürüm dosya yükseltilemiyor")};
    }
    return InTransaction(db, kSystemError, [&]() -> StoreAnswer {
        // Example: a file at version 2 under a declared version 4 runs the step from 2 and sets
        // user_version to 3, then runs the step from 3 and sets it to 4. A missing step from 3
        // rolls back the first step as well.
        for (int from = version; from < schema.version; ++from) {
            const UpgradeStep* step = nullptr;
            for (const auto& candidate : schema.upgrades) {
                // When several steps share a fromVersion, the one declared last is used.
                step = candidate.fromVersion == from ? &candidate : step;
            }
            if (step == nullptr) {
                return {kNotADataFile, AnswerText(kNotADataFile, "sürüm " + std::to_string(from) + " yükseltilemiyor")};
            }
            StoreAnswer answer =
                ExecAll(db, {step->sql, "PRAGMA user_version = " + std::to_string(from + 1)}, kSystemError);
            if (answer.code != kNoError) {
                return answer;
            }
        }
        return {};
    });
}

} // namespace platform::store
