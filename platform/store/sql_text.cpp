/*
 * Builds every SQL statement the store runs against its one record table, from a RecordSchema and
 * its key definitions. Columns are the field names in double quotes, and row numbers live in _id.
 * Text key components carry the key's collation in the index and in each query, and optional keys
 * repeat the same partial-index condition, so the engine can serve the queries from the key's
 * index. Parameters are numbered ?1, ?2 and so on, in the order the caller binds them.
 */
#include "platform/store/sql_text.h"

#include "platform/store/sqlite_db.h"

namespace platform::store {

namespace {

std::string Quoted(const std::string& name) {
    // No escaping is done. CheckFields allows only letters, digits and underscores in field names,
    // so a name never holds a quote.
    return "\"" + name + "\"";
}

// A component as the index holds it: text under the key's collation, numbers as they are.
std::string ComponentExpr(const RecordSchema& schema, const KeyDefinition& key, const KeyComponent& component) {
    const FieldBinding* field = schema.FindField(component.field);
    std::string expr = Quoted(component.field);
    if (field != nullptr && field->IsText()) {
        expr += std::string(" COLLATE ") + (key.options.caseSensitive ? kCaseCollation : kNoCaseCollation);
    }
    return expr;
}

// The partial index condition of an optional key; queries repeat it word for word so the engine may use
// the index.
std::string OptionalCondition(const RecordSchema& schema, const KeyDefinition& key) {
    std::string out = "(";
    for (std::size_t i = 0; i < key.components.size(); ++i) {
        const KeyComponent& component = key.components[i];
        const FieldBinding* field = schema.FindField(component.field);
        out += i == 0 ? "" : " OR ";
        // A text counts as blank when nothing but spaces remain after rtrim. A key on AD (text)
        // and SIRANO (number) gives (rtrim("AD") <> '' OR "SIRANO" <> 0), so a row is in the key
        // unless every component is blank.
        out += field != nullptr && field->IsText() ? "rtrim(" + Quoted(component.field) + ") <> ''"
                                                   : Quoted(component.field) + " <> 0";
    }
    return out + ")";
}

std::string OrderBy(const RecordSchema& schema, const KeyDefinition* key, bool forward) {
    std::string out = " ORDER BY ";
    if (key != nullptr) {
        for (const auto& component : key->components) {
            // A backward walk flips each component's declared order. _id closes the order, so rows
            // with equal keys still come in one fixed order, matching the _id bound of WalkSql.
            bool descending = component.descending == forward;
            out += ComponentExpr(schema, *key, component) + (descending ? " DESC, " : " ASC, ");
        }
    }
    return out + (forward ? "_id ASC" : "_id DESC");
}

void AddTerm(std::string& where, const std::string& term) {
    where += where.empty() ? " WHERE " : " AND ";
    where += term;
}

std::string EqualTerms(const RecordSchema& schema, const KeyDefinition& key, std::size_t count, std::string& where) {
    for (std::size_t i = 0; i < count && i < key.components.size(); ++i) {
        AddTerm(where, ComponentExpr(schema, key, key.components[i]) + " = ?" + std::to_string(i + 1));
    }
    return where;
}

} // namespace

std::string TableSql(const RecordSchema& schema) {
    // CompareSchema matches this text against the text stored in the file, so any change here
    // makes existing files fail with kNotADataFile.
    std::string sql = std::string("CREATE TABLE ") + kTableName + " (_id INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const auto& field : schema.fields) {
        sql +=
            ", " + Quoted(field.name) + (field.IsText() ? " TEXT NOT NULL DEFAULT ''" : " INTEGER NOT NULL DEFAULT 0");
    }
    return sql + ")";
}

std::string IndexName(std::size_t keyIndex) {
    return "key_" + std::to_string(keyIndex + 1);
}

std::string IndexSql(const RecordSchema& schema, std::size_t keyIndex) {
    const KeyDefinition& key = schema.keys[keyIndex];
    std::string sql = key.options.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += IndexName(keyIndex) + " ON " + kTableName + " (";
    for (std::size_t i = 0; i < key.components.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + ComponentExpr(schema, key, key.components[i]);
        sql += key.components[i].descending ? " DESC" : " ASC";
    }
    sql += ")";
    if (key.options.optional) {
        sql += " WHERE " + OptionalCondition(schema, key);
    }
    return sql;
}

std::string SelectList(const RecordSchema& schema) {
    // _id comes first, then the fields in layout order, which is the column order ReadRow expects.
    std::string out = "_id";
    for (const auto& field : schema.fields) {
        out += ", " + Quoted(field.name);
    }
    return out;
}

std::string InsertSql(const RecordSchema& schema) {
    std::string names;
    std::string marks;
    for (const auto& field : schema.fields) {
        names += (names.empty() ? "" : ", ") + Quoted(field.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    return std::string("INSERT INTO ") + kTableName + " (" + names + ") VALUES (" + marks + ")";
}

std::string UpdateSql(const RecordSchema& schema) {
    std::string sets;
    for (const auto& field : schema.fields) {
        sets += (sets.empty() ? "" : ", ") + Quoted(field.name) + " = ?";
    }
    // The fields bind to ?1..?n in layout order, and the row number binds to the last parameter, n
    // + 1.
    return std::string("UPDATE ") + kTableName + " SET " + sets + " WHERE _id = ?";
}

std::string SelectByIdSql(const RecordSchema& schema) {
    return "SELECT " + SelectList(schema) + " FROM " + kTableName + " WHERE _id = ?1";
}

std::string DeleteByIdSql() {
    return std::string("DELETE FROM ") + kTableName + " WHERE _id = ?1";
}

std::string CountSql() {
    return std::string("SELECT count(*) FROM ") + kTableName;
}

std::string WalkSql(const RecordSchema& schema, const KeyDefinition* key, std::size_t eqCount, Bound bound,
                    bool forward) {
    std::string where;
    // Parameters run in this order: the equal components ?1..?eqCount, then the component bound,
    // then the _id bound, and the row limit last.
    std::size_t next = 1;
    if (key != nullptr) {
        if (key->options.optional) {
            AddTerm(where, OptionalCondition(schema, *key));
        }
        EqualTerms(schema, *key, eqCount, where);
        next = eqCount + 1;
        if (bound == Bound::Component) {
            // Requires eqCount to be less than the key's component count. Example: three ascending
            // components, eqCount 1, forward gives WHERE c1 = ?1 AND c2 > ?2, then the order, then
            // LIMIT ?3.
            const KeyComponent& component = key->components[eqCount];
            bool after = component.descending != forward; // "after" in the walk's direction is a greater value
            AddTerm(where, ComponentExpr(schema, *key, component) + (after ? " > ?" : " < ?") + std::to_string(next));
            ++next;
        }
    }
    // Without a key, the _id bound is ?1 and the limit is ?2.
    if (bound == Bound::RowId) {
        AddTerm(where, std::string("_id ") + (forward ? "> ?" : "< ?") + std::to_string(next));
        ++next;
    }
    return "SELECT " + SelectList(schema) + " FROM " + kTableName + where + OrderBy(schema, key, forward) + " LIMIT ?" +
           std::to_string(next);
}

std::string FetchSql(const RecordSchema& schema, const KeyDefinition& key) {
    std::string where;
    if (key.options.optional) {
        AddTerm(where, OptionalCondition(schema, key));
    }
    EqualTerms(schema, key, key.components.size(), where);
    // With every component fixed, the order reduces to the lowest _id first.
    return "SELECT " + SelectList(schema) + " FROM " + kTableName + where + OrderBy(schema, &key, true) + " LIMIT 1";
}

std::string ConflictSql(const KeyDefinition& key, const RecordSchema& schema) {
    std::string where;
    if (key.options.optional) {
        AddTerm(where, OptionalCondition(schema, key));
    }
    EqualTerms(schema, key, key.components.size(), where);
    // The record's own row number is the last parameter, so a record that already holds its key
    // does not conflict with itself; with two components it is ?3.
    AddTerm(where, "_id <> ?" + std::to_string(key.components.size() + 1));
    return std::string("SELECT 1 FROM ") + kTableName + where + " LIMIT 1";
}

} // namespace platform::store
