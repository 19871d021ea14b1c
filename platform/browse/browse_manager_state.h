#pragma once

// The list controller's private state and record-field access, shared by its files.
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/browse/browse_manager.h"
#include "platform/browse/step_text_locator.h"
#include "platform/store/cursor.h"
#include "platform/store/file_manager.h"

namespace platform::ui {

struct BrowseManager::Impl {
    struct Range {
        std::string field;
        std::function<std::string()> value;
    };
    struct Field {
        std::string name;
        bool shown;
    };
    std::unique_ptr<platform::store::Cursor> cursor;
    std::vector<std::string> keys;       // sort orders, counted from 1
    std::vector<StepTextLocator*> steps; // the thumb's step table of each order; nullptr: no thumb
    std::vector<Range> ranges;
    std::vector<Field> fields;
    // The order: a key of sortOrders, or a swapped order of fields. Every change of it takes a new stamp,
    // and the queue remembers the stamp its rows were read under.
    std::optional<std::vector<platform::store::KeyComponent>> swapped;
    bool swappedCaseSensitive = true;
    int orderStamp = 0;
    int queueStamp = -1;
    EditControls edit;
    int askProcedure = 0;
    bool usePopup = false;
    std::vector<std::string> queueRange; // the range values the queue's rows were read under

    std::vector<std::string> RangeValues() const {
        std::vector<std::string> values;
        for (const auto& range : ranges) {
            values.push_back(range.value());
        }
        return values;
    }
    ToolbarManager* toolbar = nullptr;
};

inline const platform::store::FieldBinding* FindField(const platform::store::FileManager& file, std::string_view name) {
    const platform::store::RecordSchema* schema = file.Schema();
    if (schema == nullptr) {
        return nullptr;
    }
    if (const auto* field = schema->FindField(name)) {
        return field;
    }
    // "PRG:FIRMAAD" names the field "FIRMAAD" of its file.
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? nullptr : schema->FindField(name.substr(colon + 1));
}

inline std::string GetField(const platform::store::FileManager& file, std::string_view name) {
    const auto* field = FindField(file, name);
    if (field == nullptr || file.Record() == nullptr) {
        return {};
    }
    return field->IsText() ? field->text(file.Record()) : std::to_string(field->getNumber(file.Record()));
}

inline void SetField(platform::store::FileManager& file, std::string_view name, const std::string& value) {
    const auto* field = FindField(file, name);
    if (field == nullptr || file.Record() == nullptr) {
        return;
    }
    if (field->IsText()) {
        field->text(file.Record()) = value;
    } else {
        field->setNumber(file.Record(), std::atoll(value.c_str()));
    }
}

} // namespace platform::ui
