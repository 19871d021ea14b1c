/*
 * Moves field values between a record, reached only through its schema's bindings on an untyped
 * pointer, and the Values that statements bind and return. Capturing wraps numbers and cuts texts,
 * then writes the result back into the record so record and values agree; reading turns a stepped
 * statement's columns into a Row, with the id in column 0.
 */
#include "platform/store/record_io.h"

#include "platform/text/chars.h"

namespace platform::store {

namespace {

// Wraps a number to its field's width as the record's own type would: an Int16 of 70000 becomes
// 4464, a Byte of 300 becomes 44 and one of -1 becomes 255, and any other numeric type keeps 32
// bits.
std::int64_t Narrow(FieldType type, std::int64_t value) {
    switch (type) {
    case FieldType::Int16:
        return static_cast<std::int16_t>(value);
    case FieldType::Byte:
        return static_cast<std::uint8_t>(value);
    default:
        return static_cast<std::int32_t>(value);
    }
}

// Cuts the text to the field's MaxChars characters through CutChars, and a FixedText also passes
// through Clip.
std::string StoredText(const FieldBinding& field, const std::string& text) {
    std::string cut = platform::text::CutChars(text, field.MaxChars());
    return field.type == FieldType::FixedText ? platform::text::Clip(cut) : cut;
}

} // namespace

Value FieldValue(const FieldBinding& field, const void* record) {
    if (field.IsText()) {
        return StoredText(field, field.text(const_cast<void*>(record)));
    }
    return Narrow(field.type, field.getNumber(record));
}

std::vector<Value> CaptureRecord(const RecordSchema& schema, void* record) {
    std::vector<Value> values;
    values.reserve(schema.fields.size());
    for (const auto& field : schema.fields) {
        Value value = FieldValue(field, record);
        if (field.IsText()) {
            field.text(record) = std::get<std::string>(value);
        } else {
            field.setNumber(record, std::get<std::int64_t>(value));
        }
        values.push_back(std::move(value));
    }
    return values;
}

void LoadRecord(const RecordSchema& schema, const Row& row, void* record) {
    for (std::size_t i = 0; i < schema.fields.size() && i < row.values.size(); ++i) {
        const FieldBinding& field = schema.fields[i];
        if (field.IsText()) {
            field.text(record) = std::get<std::string>(row.values[i]);
        } else {
            field.setNumber(record, std::get<std::int64_t>(row.values[i]));
        }
    }
}

Row ReadRow(sqlite3_stmt* statement, const RecordSchema& schema) {
    Row row;
    row.id = sqlite3_column_int64(statement, 0);
    row.values.reserve(schema.fields.size());
    for (std::size_t i = 0; i < schema.fields.size(); ++i) {
        int column = static_cast<int>(i) + 1;
        if (schema.fields[i].IsText()) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            int bytes = sqlite3_column_bytes(statement, column);
            row.values.emplace_back(std::string(text != nullptr ? text : "", static_cast<std::size_t>(bytes)));
        } else {
            row.values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
        }
    }
    return row;
}

int BindValue(sqlite3_stmt* statement, int index, const Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return sqlite3_bind_int64(statement, index, *number);
    }
    const std::string& text = std::get<std::string>(value);
    // SQLITE_STATIC lets the engine use the string's bytes in place, so the Value must stay alive
    // and unchanged while the statement uses this binding.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

} // namespace platform::store
