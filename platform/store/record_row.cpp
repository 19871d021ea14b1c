/*
 * Moves field values between a record, reached through its schema's bindings on an untyped
 * pointer, and the Values that statements bind and return. What a text field stores is always a
 * prefix of its text, so capturing a record shortens its texts in place rather than building new
 * strings. Numbers are wrapped to their field's width and written back, and reading a row takes
 * the id from column 0 and each field from the next column in schema order.
 */
#include "platform/store/record_row.h"

#include "platform/text/chars.h"

namespace platform::store {

namespace {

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

// The part of text the field stores: its first characters, a fixed text also without trailing blanks.
std::string_view StoredText(const FieldBinding& field, std::string_view text) {
    // end moves past one character for each NextChar call, so at most MaxChars characters are
    // counted: with MaxChars 3, "ab  c" keeps "ab ", which a FixedText then trims to "ab".
    std::size_t end = 0;
    for (std::size_t count = 0; count < field.MaxChars() && end < text.size(); ++count) {
        platform::text::NextChar(text, end);
    }
    text = text.substr(0, end);
    if (field.type == FieldType::FixedText) {
        const auto last = text.find_last_not_of(' ');
        // A text made only of blanks has no non-blank, so it is stored as empty.
        text = last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
    }
    return text;
}

} // namespace

Value FieldValue(const FieldBinding& field, const void* record) {
    if (field.IsText()) {
        return std::string(StoredText(field, field.text(const_cast<void*>(record))));
    }
    return Narrow(field.type, field.getNumber(record));
}

std::vector<Value> CaptureRecord(const RecordSchema& schema, void* record) {
    std::vector<Value> values;
    values.reserve(schema.fields.size());
    for (const auto& field : schema.fields) {
        if (field.IsText()) {
            std::string& text = field.text(record);
            // Only a text longer than its field, or one with trailing blanks, changes: a prefix of itself.
            text.resize(StoredText(field, text).size());
            values.emplace_back(text);
        } else {
            values.emplace_back(Narrow(field.type, field.getNumber(record)));
            // The record takes the wrapped number too, so it matches the values just captured.
            field.setNumber(record, std::get<std::int64_t>(values.back()));
        }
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
            // A NULL column gives a null pointer and 0 bytes, read as an empty text; the byte
            // count is asked after the text, so it measures that same text.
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
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

} // namespace platform::store
