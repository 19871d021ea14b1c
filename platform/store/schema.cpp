/*
 * Looks up the fields and keys of a record layout by name and checks a declared layout for
 * consistency. CheckSchema runs the field checks, then the key checks, then the version check, and
 * answers the first problem's message. It answers an empty string when all of them pass, and
 * SchemaBuilder::Build stores that answer in RecordSchema::problem.
 */
#include "platform/store/schema.h"

#include <set>

namespace platform::store {

const FieldBinding* RecordSchema::FindField(std::string_view name) const {
    int index = FieldIndex(name);
    return index < 0 ? nullptr : &fields[static_cast<std::size_t>(index)];
}

// Linear search by exact name. CheckFields rejects repeated names, so the first match is the only
// one.
int RecordSchema::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const KeyDefinition* RecordSchema::FindKey(std::string_view label) const {
    for (const auto& key : keys) {
        if (key.label == label) {
            return &key;
        }
    }
    return nullptr;
}

namespace {

// Field names become column names: letters, digits and underscores only, so they never need escaping.
bool PlainName(const std::string& name) {
    // A leading letter keeps them apart from the store's own row-number column "_id".
    if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        return false;
    }
    for (char ch : name) {
        bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string CheckFields(const RecordSchema& schema) {
    std::set<std::string> names;
    std::size_t total = 0;
    for (const auto& field : schema.fields) {
        if (!PlainName(field.name) || !names.insert(field.name).second) {
            return "geçersiz ya da tekrarlanan alan adı: " + field.name;
        }
        // A CText of one byte would hold only its terminator, since MaxChars is bytes - 1.
        if (field.bytes == 0 || (field.type == FieldType::CText && field.bytes < 2)) {
            return "alan boyu geçersiz: " + field.name;
        }
        total += field.bytes;
    }
    // The field sizes must add up to the record size: fields of 20, 2 and 40 bytes fit only a
    // recordBytes of 62. An empty field list fails here too.
    if (schema.fields.empty() || total != schema.recordBytes) {
        return "alan boylarının toplamı kayıt boyuna eşit değil (" + std::to_string(total) + " / " +
               std::to_string(schema.recordBytes) + ")";
    }
    return {};
}

std::string CheckKeys(const RecordSchema& schema) {
    std::set<std::string> labels;
    for (const auto& key : schema.keys) {
        if (key.label.empty() || !labels.insert(key.label).second) {
            return "geçersiz ya da tekrarlanan anahtar adı: " + key.label;
        }
        if (key.components.empty()) {
            return "anahtarın alanı yok: " + key.label;
        }
        for (const auto& component : key.components) {
            // Only the names are checked; the field's type and the component's order are not.
            if (schema.FindField(component.field) == nullptr) {
                return "anahtar " + key.label + " bilinmeyen alanı içeriyor: " + component.field;
            }
        }
    }
    return {};
}

} // namespace

std::string CheckSchema(const RecordSchema& schema) {
    std::string problem = CheckFields(schema);
    if (problem.empty()) {
        problem = CheckKeys(schema);
    }
    // Version 1 is the lowest accepted, matching CheckVersion, which refuses files below 1.
    if (problem.empty() && schema.version < 1) {
        problem = "şema sürümü 1'den küçük olamaz";
    }
    return problem;
}

} // namespace platform::store
