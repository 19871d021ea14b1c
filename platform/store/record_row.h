#pragma once

// Internal to the store: moving a record between its struct and the engine's statements.

#include "platform/store/schema.h"
#include "platform/store/sqlite_db.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::store {

using Value = std::variant<std::int64_t, std::string>;

// A record as stored: its row number and one value per field in layout order.
struct Row {
    std::int64_t id = 0;
    std::vector<Value> values;
};

// The record's fields as they will be stored: texts cut to their field's characters (fixed texts also
// without trailing blanks), numbers narrowed to their type. The record is updated to match, as an
// assignment to a field of that size would.
std::vector<Value> CaptureRecord(const RecordSchema& schema, void* record);

// A field's value from the record as the store compares it (the same rules, without changing the record).
Value FieldValue(const FieldBinding& field, const void* record);

void LoadRecord(const RecordSchema& schema, const Row& row, void* record);

// Reads the current result row: column 0 the row number, then the fields.
Row ReadRow(sqlite3_stmt* statement, const RecordSchema& schema);

// Binds value to parameter index (1-based). A text is not copied: value must stay as it is until the
// statement is reset.
int BindValue(sqlite3_stmt* statement, int index, const Value& value);

} // namespace platform::store
