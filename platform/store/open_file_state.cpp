#include "platform/store/open_file_state.h"

namespace platform::store {

// Files: the engine's count of commits by other connections, plus this connection's own writes, which
// that count leaves out.
std::uint64_t OpenFileState::Generation() {
    if (shared) {
        return shared->changes.load();
    }
    sqlite3_stmt* statement = ownDb.Prepare("PRAGMA data_version");
    std::uint64_t version = 0;
    if (statement != nullptr) {
        StatementUse use(statement);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            version = static_cast<std::uint64_t>(sqlite3_column_int64(statement, 0));
        }
    }
    return (version << 32) + ownWrites;
}

} // namespace platform::store
