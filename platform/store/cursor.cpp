#include "platform/store/cursor.h"

#include "platform/store/file_manager.h"
#include "platform/store/open_file_state.h"
#include "platform/store/sql_text.h"
#include "platform/store/store_open.h"

#include <deque>
#include <limits>

namespace platform::store {

namespace {

// Read-ahead grows from a few rows (a lookup reads one or two) to a page's worth.
constexpr std::size_t kFirstBatch = 4;
constexpr std::size_t kLargestBatch = 64;

} // namespace

struct CursorState {
    const KeyDefinition* key = nullptr;
    std::unique_ptr<KeyDefinition> ownOrder; // an order by fields, when key points at it
    bool unknownKey = false;                 // a walk by a key the layout lacks reads nothing rather than record order
    std::vector<int> keyFields;              // field index of each key component
    std::size_t rangeFields = 0;

    // Where the next read starts: at an edge, or strictly after (before) the anchor's key and row number.
    bool atEdge = true;
    std::vector<Value> rangeValues;
    std::vector<Value> anchorKey;
    std::int64_t anchorId = 0;
    bool hasLast = false;

    // The walk's statements on the connection of open `walksSerial`, one per step shape (WalkIndex), prepared
    // at first use; cleared when the order changes.
    std::vector<sqlite3_stmt*> walks;
    std::uint64_t walksSerial = 0;

    std::deque<Row> ahead;
    bool aheadForward = true;
    std::uint64_t aheadGeneration = 0;
    std::uint64_t aheadSerial = 0; // the open the rows were read on
    std::size_t batch = kFirstBatch;

    void Forget() {
        ahead.clear();
        hasLast = false;
        batch = kFirstBatch;
    }
    // The anchor becomes row's key; its texts keep their storage from one read to the next.
    void AnchorAt(const Row& row) {
        anchorKey.resize(keyFields.size());
        for (std::size_t i = 0; i < keyFields.size(); ++i) {
            anchorKey[i] = row.values[static_cast<std::size_t>(keyFields[i])];
        }
        anchorId = row.id;
    }
};

Cursor::Cursor(FileManager& file) : file_(file), state_(std::make_unique<CursorState>()) {}

Cursor::~Cursor() = default;

int Cursor::SetOrder(std::string_view keyLabel) {
    const RecordSchema* schema = file_.schema_;
    const KeyDefinition* key = keyLabel.empty() || schema == nullptr ? nullptr : schema->FindKey(keyLabel);
    UseOrder(key, key == nullptr && !keyLabel.empty());
    return state_->unknownKey ? kBadDeclaration : kNoError;
}

int Cursor::SetOrderBy(const std::vector<KeyComponent>& components, bool caseSensitive) {
    const RecordSchema* schema = file_.schema_;
    bool known = schema != nullptr && !components.empty();
    for (const auto& component : components) {
        known = known && schema->FindField(component.field) != nullptr;
    }
    auto order = std::make_unique<KeyDefinition>(KeyDefinition{{}, components, {.caseSensitive = caseSensitive}});
    UseOrder(known ? order.get() : nullptr, !known);
    state_->ownOrder = known ? std::move(order) : nullptr;
    return known ? kNoError : kBadDeclaration;
}

void Cursor::UseOrder(const KeyDefinition* key, bool unknown) {
    CursorState& s = *state_;
    // A walk started again in the same order (the rebuild does so for every firm) keeps its statements. An
    // order by fields is always new: the one it replaces is still alive here, so their addresses differ.
    if (key != s.key) {
        s.walks.clear();
    }
    s.key = key;
    s.unknownKey = unknown;
    s.keyFields.clear();
    s.rangeFields = 0;
    s.Forget();
    s.atEdge = true;
    if (key != nullptr) {
        for (const auto& component : key->components) {
            s.keyFields.push_back(file_.schema_->FieldIndex(component.field));
        }
    }
}

void Cursor::LimitRange(int fields) {
    state_->rangeFields = fields < 0 ? 0 : std::min<std::size_t>(fields, state_->keyFields.size());
}

namespace {

std::vector<Value> BufferKey(const FileManager& file, const std::vector<int>& keyFields) {
    std::vector<Value> out;
    for (int index : keyFields) {
        out.push_back(FieldValue(file.Schema()->fields[static_cast<std::size_t>(index)], file.Record()));
    }
    return out;
}

} // namespace

void Cursor::Start() {
    CursorState& s = *state_;
    s.Forget();
    s.atEdge = true;
    s.rangeValues = BufferKey(file_, s.keyFields);
    s.rangeValues.resize(s.rangeFields);
}

void Cursor::StartAt() {
    CursorState& s = *state_;
    s.Forget();
    s.atEdge = false;
    s.anchorKey = BufferKey(file_, s.keyFields);
    s.rangeValues.assign(s.anchorKey.begin(), s.anchorKey.begin() + static_cast<long>(s.rangeFields));
    s.anchorId = 0; // resolved by the direction of the first read
}

int Cursor::StartAfter(std::string_view position) {
    int rc = file_.TryReget(position);
    if (rc != kNoError) {
        return rc;
    }
    CursorState& s = *state_;
    s.Forget();
    s.atEdge = false;
    s.hasLast = true;
    s.anchorKey = BufferKey(file_, s.keyFields);
    s.anchorId = file_.open_->currentId;
    s.rangeValues.assign(s.anchorKey.begin(), s.anchorKey.begin() + static_cast<long>(s.rangeFields));
    return kNoError;
}

std::string Cursor::Position() const {
    return state_->hasLast ? std::to_string(state_->anchorId) : std::string();
}

void Cursor::CarryAcrossDelete(std::int64_t id, std::uint64_t before, std::uint64_t after) {
    CursorState& s = *state_;
    if (s.hasLast && s.anchorId == id && s.aheadGeneration == before) {
        s.aheadGeneration = after;
    }
}

int Cursor::Next() {
    return Read(true);
}
int Cursor::Previous() {
    return Read(false);
}

namespace {

constexpr std::size_t kBounds = 3;

std::size_t WalkIndex(std::size_t eqCount, Bound bound, bool forward) {
    return (eqCount * kBounds + static_cast<std::size_t>(bound)) * 2 + (forward ? 1 : 0);
}

// The statement of one step shape of the walk: the first eqCount key components equal, then bound.
sqlite3_stmt* WalkStatement(OpenFileState& open, CursorState& s, const RecordSchema& schema, std::size_t eqCount,
                            Bound bound, bool forward) {
    if (s.walksSerial != open.serial || s.walks.empty()) {
        s.walks.assign(WalkIndex(s.keyFields.size() + 1, Bound::None, false), nullptr);
        s.walksSerial = open.serial;
    }
    sqlite3_stmt*& slot = s.walks[WalkIndex(eqCount, bound, forward)];
    if (slot == nullptr) {
        slot = open.Db().Prepare(WalkSql(schema, s.key, eqCount, bound, forward));
    }
    return slot;
}

// Runs one step of the walk and appends what it finds to rows.
int RunStep(OpenFileState& open, CursorState& s, const RecordSchema& schema, std::size_t eqCount, Bound bound,
            bool forward, const std::vector<Value>& key_values, std::int64_t anchorId, std::size_t limit,
            std::deque<Row>& rows) {
    sqlite3_stmt* statement = WalkStatement(open, s, schema, eqCount, bound, forward);
    if (statement == nullptr) {
        return kSystemError;
    }
    StatementUse use(statement);
    int parameter = 1;
    for (std::size_t i = 0; i < eqCount; ++i) {
        BindValue(statement, parameter++, key_values[i]);
    }
    if (bound == Bound::Component) {
        BindValue(statement, parameter++, key_values[eqCount]);
    } else if (bound == Bound::RowId) {
        sqlite3_bind_int64(statement, parameter++, anchorId);
    }
    sqlite3_bind_int64(statement, parameter, static_cast<sqlite3_int64>(limit));
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.push_back(ReadRow(statement, schema));
    }
    return rc == SQLITE_DONE ? kNoError : CodeOfEngineError(rc, kSystemError);
}

} // namespace

// Reads the next rows of the walk from the store into the read-ahead: from an edge, or through the steps
// after the anchor, the deepest (same key, later row number) first.
int Cursor::Refill(OpenFileState& open, bool forward) {
    CursorState& s = *state_;
    const RecordSchema& schema = *file_.schema_;
    s.ahead.clear();
    if (s.atEdge && !s.hasLast) {
        return RunStep(open, s, schema, s.rangeFields, Bound::None, forward, s.rangeValues, 0, s.batch, s.ahead);
    }
    // Not read yet from StartAt: every record with the key value itself counts, in either direction.
    std::int64_t anchorId =
        s.hasLast ? s.anchorId
                  : (forward ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max());
    std::size_t components = s.keyFields.size();
    for (std::size_t eq = components + 1; eq-- > s.rangeFields && s.ahead.size() < s.batch;) {
        Bound bound = eq == components ? Bound::RowId : Bound::Component;
        int rc = RunStep(open, s, schema, eq, bound, forward, s.anchorKey, anchorId, s.batch - s.ahead.size(), s.ahead);
        if (rc != kNoError) {
            return rc;
        }
    }
    return kNoError;
}

int Cursor::Read(bool forward) {
    OpenFileState* open = file_.open_.get();
    if (open == nullptr) {
        return file_.Fail(kNotOpen, {});
    }
    CursorState& s = *state_;
    if (s.unknownKey) {
        return file_.Fail(kBadDeclaration, {});
    }
    auto guard = open->Lock();
    std::uint64_t generation = open->Generation();
    bool stale = s.aheadSerial != open->serial || s.aheadGeneration != generation;
    if (s.ahead.empty() || s.aheadForward != forward || stale) {
        if (int rc = Refill(*open, forward); rc != kNoError) {
            s.ahead.clear();
            return file_.Fail(rc, AnswerText(rc, open->Db().Message()));
        }
        s.aheadForward = forward;
        s.aheadGeneration = generation;
        s.aheadSerial = open->serial;
        s.batch = std::min(s.batch * 2, kLargestBatch);
    }
    if (s.ahead.empty()) {
        return file_.Fail(kEndOfFile, {});
    }
    Row row = std::move(s.ahead.front());
    s.ahead.pop_front();
    s.hasLast = true;
    s.atEdge = false;
    s.AnchorAt(row);
    open->TakeCurrent(*file_.schema_, std::move(row), file_.record_);
    return file_.Fail(kNoError, {});
}

} // namespace platform::store
