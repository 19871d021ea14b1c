#pragma once

// Internal to the store: the process-wide side of the in-memory registers.

#include "platform/store/sqlite_db.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform::store {

// One named in-memory table as the whole process shares it. Every statement on any connection to it runs
// under `lock`, so no thread ever meets another's table lock; `changes` counts writes, so a walk can tell
// that its read-ahead is stale.
struct SharedTable {
    std::string uri;
    std::mutex lock;
    std::atomic<std::uint64_t> changes{0};
    Database keeper; // stays open for the process's life, so the rows outlive every close
};

// The URI of a shared in-memory database for a register name; every byte outside [A-Za-z0-9] is escaped,
// so two different names never meet.
std::string MemoryUri(const std::string& name);

// The shared table of that name, made (with its keeping connection) at first use; null when the engine
// cannot open it.
std::shared_ptr<SharedTable> SharedTableFor(const std::string& name);

inline constexpr int kMemoryOpenFlags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_SHAREDCACHE;

} // namespace platform::store
