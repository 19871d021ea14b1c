#pragma once

// Internal to the store: what an open file manager holds.

#include "platform/store/memory_tables.h"
#include "platform/store/record_row.h"
#include "platform/store/sqlite_db.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::store {

struct OpenFileState {
    // Tells one open from the next, so rows read ahead on an earlier connection are never taken for
    // current ones.
    const std::uint64_t serial = NextSerial();
    Database ownDb; // files: this open's own connection
    bool readOnly = false;
    std::shared_ptr<SharedTable> shared; // set for in-memory tables, whose connection is the register's

    Database& Db() { return shared ? shared->db : ownDb; }
    std::uint64_t ownWrites = 0; // writes through this connection (files)

    // The record operations' statements on this open's connection, prepared at first use. The connection
    // keeps them prepared for its life, which is at least this open's, so an operation never builds or
    // looks up their text again.
    struct Statements {
        sqlite3_stmt* insert = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_stmt* selectById = nullptr;
        sqlite3_stmt* deleteById = nullptr;
        sqlite3_stmt* count = nullptr;
        std::vector<sqlite3_stmt*> fetch;    // by key index
        std::vector<sqlite3_stmt*> conflict; // by key index
    } statements;

    // The record last read, fetched or added: what a change or a delete acts on, as it was read.
    bool hasCurrent = false;
    std::int64_t currentId = 0;
    std::vector<Value> snapshot;

    // Serialises a statement on an in-memory table with every other connection to it; a no-op for files,
    // whose locking is the engine's.
    std::unique_lock<std::mutex> Lock() {
        return shared ? std::unique_lock<std::mutex>(shared->lock) : std::unique_lock<std::mutex>();
    }
    void NoteWrite() {
        if (shared) {
            shared->AfterWrite();
        } else {
            ++ownWrites;
        }
    }
    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    // Changes whenever any connection has written since the last call (callers hold Lock()).
    std::uint64_t Generation();

    // Loads a row read from the store into the record and makes it the current record.
    void TakeCurrent(const RecordSchema& schema, Row&& row, void* record) {
        LoadRecord(schema, row, record);
        hasCurrent = true;
        currentId = row.id;
        snapshot = std::move(row.values);
    }
};

} // namespace platform::store
