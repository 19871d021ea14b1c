#include "platform/store/memory_tables.h"

#include <map>

namespace platform::store {

namespace {

// A page cache that never fills: an in-memory page cannot be written out, and a full cache searches its
// whole dirty list for one to drop on every page it takes.
constexpr const char* kUnboundedCache = "PRAGMA cache_size = 1000000000";

} // namespace

void SharedTable::AfterWrite() {
    ++changes;
    if (++writesSinceCommit >= kWritesPerCommit && db.Exec("COMMIT") == SQLITE_OK) {
        writesSinceCommit = 0;
        db.Exec("BEGIN");
    }
}

int SharedTable::BeginLongTransaction() {
    return db.Exec("BEGIN");
}

std::shared_ptr<SharedTable> SharedTableFor(const std::string& name) {
    static std::mutex registryLock;
    static std::map<std::string, std::shared_ptr<SharedTable>> registry;
    std::lock_guard guard(registryLock);
    auto found = registry.find(name);
    if (found != registry.end()) {
        return found->second;
    }
    auto table = std::make_shared<SharedTable>();
    // Every use of the connection holds `lock`, so the engine's own lock around each call is left out.
    if (table->db.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) != SQLITE_OK ||
        table->db.Exec(kUnboundedCache) != SQLITE_OK) {
        return nullptr;
    }
    registry.emplace(name, table);
    return table;
}

} // namespace platform::store
