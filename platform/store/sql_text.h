#pragma once

// Internal to the store: the SQL text of a file's table, its key indexes and the walks over them. Every
// text is built from the declared layout alone, so the same declaration gives the same text byte for byte,
// which lets an open compare a file's schema with the declaration.

#include "platform/store/schema.h"

#include <string>

namespace platform::store {

inline constexpr const char* kTableName = "records";

std::string TableSql(const RecordSchema& schema);
std::string IndexName(std::size_t keyIndex);
std::string IndexSql(const RecordSchema& schema, std::size_t keyIndex);

// "_id, "A", "B" ...": the row number first, then every field in layout order.
std::string SelectList(const RecordSchema& schema);
std::string InsertSql(const RecordSchema& schema);
std::string UpdateSql(const RecordSchema& schema); // fields, then the row number
std::string SelectByIdSql(const RecordSchema& schema);
std::string DeleteByIdSql();
std::string CountSql();

// How a walk's query limits the rows after its equal components.
enum class Bound { None, Component, RowId };

// One step of a keyset walk: the first eqCount components equal their parameters (?1..?eqCount); then, with
// Bound::Component, the next component strictly after its parameter in the walk's direction, or with
// Bound::RowId, the row number strictly after it; the last parameter is the row limit. key may be null:
// record order, where only Bound::None and Bound::RowId apply.
std::string WalkSql(const RecordSchema& schema, const KeyDefinition* key, std::size_t eqCount, Bound bound,
                    bool forward);

// The first record whose every component equals its parameter, in key order.
std::string FetchSql(const RecordSchema& schema, const KeyDefinition& key);

// 1 when another row (not ?last) has every component of key equal to the parameters.
std::string ConflictSql(const KeyDefinition& key, const RecordSchema& schema);

} // namespace platform::store
