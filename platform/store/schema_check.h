#pragma once

// Internal to the store: a database's schema against the declared layout.

#include "platform/store/sqlite_db.h"
#include "platform/store/store_open.h"

namespace platform::store {

// kNotADataFile when the tables differ from the layout; kKeysInvalid (only when checkKeys) when the key
// indexes differ from the declared keys.
StoreAnswer CompareSchema(Database& db, const RecordSchema& schema, bool checkKeys);

// kKeysInvalid when the file's indexes were built under another collation order than the installed one.
StoreAnswer CheckCollationStamp(Database& db);

// The table, its key indexes and the schema version, in one transaction.
StoreAnswer CreateSchema(Database& db, const RecordSchema& schema);

// Every index dropped and the declared ones built again, in one transaction; a unique key that the rows
// repeat fails and leaves the file as it was.
StoreAnswer BuildKeys(Database& db, const RecordSchema& schema);

// Reads the schema version (this is the first read, so it also proves the key) and runs the upgrade steps
// from it to the declared version; a file of a newer version, or of version 0 (not made by this store), is
// refused.
StoreAnswer CheckVersion(Database& db, const RecordSchema& schema, bool readOnly);

} // namespace platform::store
