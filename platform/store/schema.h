#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform::store {

// Field types of a record layout. Text lengths count characters; a text longer than its field is cut on
// write. Dates are day numbers (0 none), times hundredths since midnight plus 1 (0 none).
enum class FieldType {
    FixedText, // n characters, blank padded: stored without its trailing blanks
    CText,     // zero-terminated text of n bytes: at most n-1 characters
    Int16,
    Int32,
    Byte,
    Date,
    Time,
};

// One field of a record struct, reached through type-erased accessors so one store serves every layout.
struct FieldBinding {
    std::string name;
    FieldType type = FieldType::Int32;
    std::size_t bytes = 0;                              // size in the record layout
    std::function<std::string&(void*)> text;            // text fields
    std::function<std::int64_t(const void*)> getNumber; // number fields
    std::function<void(void*, std::int64_t)> setNumber; // number fields

    bool IsText() const { return type == FieldType::FixedText || type == FieldType::CText; }
    // The most characters the field keeps.
    std::size_t MaxChars() const { return type == FieldType::CText ? bytes - 1 : bytes; }
};

struct KeyComponent {
    std::string field;
    bool descending = false;
};

inline KeyComponent Asc(std::string field) {
    return {std::move(field), false};
}
inline KeyComponent Desc(std::string field) {
    return {std::move(field), true};
}

struct KeyOptions {
    bool unique = false;
    bool caseSensitive = true; // false: case pairs and collation order of the installed locale
    bool optional = false;     // a record whose key fields are all blank (empty text, zero) is not in the key
};

struct KeyDefinition {
    std::string label; // as the messages name it, "PRM:TABLELINK"
    std::vector<KeyComponent> components;
    KeyOptions options;
};

// A step that brings a file of schemaVersion fromVersion to fromVersion + 1.
struct UpgradeStep {
    int fromVersion = 0;
    std::string sql;
};

// The record layout of one file, its keys and its schema version.
class RecordSchema {
public:
    std::size_t recordBytes = 0;
    int version = 1;
    std::vector<FieldBinding> fields;
    std::vector<KeyDefinition> keys;
    std::vector<UpgradeStep> upgrades;
    std::function<void(void*)> clear; // the record back to empty texts and zeros
    std::string problem;              // empty, or why the declaration is inconsistent (a program error)

    const FieldBinding* FindField(std::string_view name) const;
    const KeyDefinition* FindKey(std::string_view label) const;
    int FieldIndex(std::string_view name) const; // -1 when missing
};

// Declares the layout of record struct T, whose members carry the fields' names:
//   SchemaBuilder<Yil>(62).FixedText("FIRMAAD", &Yil::FIRMAAD, 20).Int16("SIRANO", &Yil::SIRANO) ...
//       .Key("YIL:KyYil", {Desc("AD")}, {.caseSensitive = false, .optional = true}).Build();
template <class T> class SchemaBuilder {
public:
    explicit SchemaBuilder(std::size_t recordBytes) {
        schema_.recordBytes = recordBytes;
        schema_.clear = [](void* record) { *static_cast<T*>(record) = T{}; };
    }

    SchemaBuilder& FixedText(std::string name, std::string T::*member, std::size_t chars) {
        return Text(std::move(name), FieldType::FixedText, member, chars);
    }
    // bytes counts the terminator, as the layout does: CText("DEGER", &Parametreler::DEGER, 5001).
    SchemaBuilder& CText(std::string name, std::string T::*member, std::size_t bytes) {
        return Text(std::move(name), FieldType::CText, member, bytes);
    }
    SchemaBuilder& Int16(std::string name, std::int16_t T::*member) {
        return Number(std::move(name), FieldType::Int16, 2, member);
    }
    SchemaBuilder& Int32(std::string name, std::int32_t T::*member) {
        return Number(std::move(name), FieldType::Int32, 4, member);
    }
    SchemaBuilder& Byte(std::string name, std::uint8_t T::*member) {
        return Number(std::move(name), FieldType::Byte, 1, member);
    }
    SchemaBuilder& Date(std::string name, std::int32_t T::*member) {
        return Number(std::move(name), FieldType::Date, 4, member);
    }
    SchemaBuilder& Time(std::string name, std::int32_t T::*member) {
        return Number(std::move(name), FieldType::Time, 4, member);
    }

    SchemaBuilder& Key(std::string label, std::initializer_list<KeyComponent> components, KeyOptions options = {}) {
        schema_.keys.push_back({std::move(label), std::vector<KeyComponent>(components), options});
        return *this;
    }

    SchemaBuilder& Version(int version) {
        schema_.version = version;
        return *this;
    }
    SchemaBuilder& Upgrade(int fromVersion, std::string sql) {
        schema_.upgrades.push_back({fromVersion, std::move(sql)});
        return *this;
    }

    // Checks the declaration (names, key fields, byte total); a problem is kept in RecordSchema::problem and
    // makes every open of the file fail.
    RecordSchema Build() const;

private:
    SchemaBuilder& Text(std::string name, FieldType type, std::string T::*member, std::size_t bytes) {
        FieldBinding field{std::move(name), type, bytes, {}, {}, {}};
        field.text = [member](void* record) -> std::string& { return static_cast<T*>(record)->*member; };
        schema_.fields.push_back(std::move(field));
        return *this;
    }
    template <class M> SchemaBuilder& Number(std::string name, FieldType type, std::size_t bytes, M T::*member) {
        FieldBinding field{std::move(name), type, bytes, {}, {}, {}};
        field.getNumber = [member](const void* record) -> std::int64_t {
            return static_cast<const T*>(record)->*member;
        };
        field.setNumber = [member](void* record, std::int64_t value) {
            static_cast<T*>(record)->*member = static_cast<M>(value);
        };
        schema_.fields.push_back(std::move(field));
        return *this;
    }

    RecordSchema schema_;
};

// The checks of Build, shared by every T.
std::string CheckSchema(const RecordSchema& schema);

template <class T> RecordSchema SchemaBuilder<T>::Build() const {
    RecordSchema schema = schema_;
    schema.problem = CheckSchema(schema);
    return schema;
}

} // namespace platform::store
