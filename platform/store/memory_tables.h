#pragma once

// Internal to the store: the process-wide side of the in-memory registers.

#include "platform/store/sqlite_db.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform::store {

// One named in-memory register as the whole process shares it: one connection, used by every thread's
// instance under `lock`, so all reach the same rows and no statement of one thread meets another's. The
// connection stays open for the process's life, so the rows outlive every close.
//
// The engine walks every page of an in-memory database at each commit (none is ever written out), which
// would make each write cost the size of the register. So the connection keeps one transaction open, each
// write is one statement inside it (which the engine undoes on its own when it fails), and the transaction
// is committed only every kWritesPerCommit writes, which bounds the memory its rollback journal holds.
struct SharedTable {
    std::mutex lock;
    std::atomic<std::uint64_t> changes{0}; // writes so far, so a walk can tell that its read-ahead is stale
    Database db;
    bool created = false;
    int writesSinceCommit = 0;

    // Called with `lock` held, after a write has been released.
    void AfterWrite();
    // Starts the long transaction once the table exists.
    int BeginLongTransaction();
};

inline constexpr int kWritesPerCommit = 4096;

// The shared register of that name (names compare exactly), made at first use; null when the engine
// cannot open it.
std::shared_ptr<SharedTable> SharedTableFor(const std::string& name);

} // namespace platform::store
