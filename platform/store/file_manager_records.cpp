// Record operations of a file manager on its bound record. Every write runs in its own immediate
// transaction: it takes the write lock before it reads, so two processes writing at once wait for each other
// (busy timeout) instead of meeting in a deadlock that the engine would answer with an error.

#include "platform/store/cursor.h"
#include "platform/store/file_manager.h"
#include "platform/store/open_file_state.h"
#include "platform/store/sql_text.h"
#include "platform/store/store_open.h"

#include <charconv>

namespace platform::store {

namespace {

int EngineCode(int rc) {
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        return kDuplicateKey;
    }
    return CodeOfEngineError(rc, kSystemError);
}

// Steps a statement that returns no rows; answers the engine's code.
int StepDone(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int BindAll(sqlite3_stmt* statement, const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (BindValue(statement, static_cast<int>(i) + 1, values[i]) != SQLITE_OK) {
            return SQLITE_ERROR;
        }
    }
    return SQLITE_OK;
}

// The first row of a statement with its parameters bound: SQLITE_ROW and the row, SQLITE_DONE, or an error.
int FirstRow(sqlite3_stmt* statement, const RecordSchema& schema, Row& row) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        row = ReadRow(statement, schema);
    }
    return rc;
}

// The statement in slot, prepared from sql() on first use.
template <class Sql> sqlite3_stmt* Prepared(OpenFileState& open, sqlite3_stmt*& slot, Sql sql) {
    if (slot == nullptr) {
        slot = open.Db().Prepare(sql());
    }
    return slot;
}

// The statement of one key in slots (one per key of schema), prepared from sql() on first use.
template <class Sql>
sqlite3_stmt* PreparedForKey(OpenFileState& open, std::vector<sqlite3_stmt*>& slots, const RecordSchema& schema,
                             const KeyDefinition& key, Sql sql) {
    slots.resize(schema.keys.size(), nullptr);
    return Prepared(open, slots[static_cast<std::size_t>(&key - schema.keys.data())], sql);
}

int SelectById(OpenFileState& open, const RecordSchema& schema, std::int64_t id, Row& row) {
    sqlite3_stmt* statement = Prepared(open, open.statements.selectById, [&] { return SelectByIdSql(schema); });
    if (statement == nullptr) {
        return sqlite3_errcode(open.Db().Handle());
    }
    StatementUse use(statement);
    sqlite3_bind_int64(statement, 1, id);
    return FirstRow(statement, schema, row);
}

std::vector<Value> KeyValues(const RecordSchema& schema, const KeyDefinition& key, const std::vector<Value>& values) {
    std::vector<Value> out;
    for (const auto& component : key.components) {
        out.push_back(values[static_cast<std::size_t>(schema.FieldIndex(component.field))]);
    }
    return out;
}

// The label of the unique key whose value another row (not id) holds already.
std::string ConflictingKey(OpenFileState& open, const RecordSchema& schema, const std::vector<Value>& values,
                           std::int64_t id) {
    for (const auto& key : schema.keys) {
        sqlite3_stmt* statement = key.options.unique ? PreparedForKey(open, open.statements.conflict, schema, key,
                                                                      [&] { return ConflictSql(key, schema); })
                                                     : nullptr;
        if (statement == nullptr) {
            continue;
        }
        StatementUse use(statement);
        std::vector<Value> keyValues = KeyValues(schema, key, values);
        BindAll(statement, keyValues);
        sqlite3_bind_int64(statement, static_cast<int>(keyValues.size()) + 1, id);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            return key.label;
        }
    }
    return {};
}

// Whether the current record differs in the store from what was read. When it does, the record as stored
// now goes into the buffer (or, when it is gone, there is no current record any more), so the caller shows
// what the other station wrote.
bool ChangedSinceRead(OpenFileState& open, const RecordSchema& schema, void* record) {
    Row stored;
    int found = SelectById(open, schema, open.currentId, stored);
    if (found == SQLITE_ROW && stored.values == open.snapshot) {
        return false;
    }
    if (found == SQLITE_ROW) {
        LoadRecord(schema, stored, record);
        open.snapshot = std::move(stored.values);
    } else {
        open.hasCurrent = false;
    }
    return true;
}

// A write as one unit. For a file BEGIN IMMEDIATE ... COMMIT, undone when body or the end fails. A register
// writes inside its long transaction, under its lock, and every body writes with a single statement, which
// the engine undoes in full when it fails: so a failed write there leaves nothing behind without a savepoint
// of its own. Answers the engine's code; the engine's message of a failure is kept in message before a
// rollback replaces it.
template <class Body> int InWriteTransaction(OpenFileState& open, std::string& message, Body body) {
    if (open.shared != nullptr) {
        int rc = body();
        if (rc != SQLITE_OK) {
            message = open.Db().Message();
        } else {
            open.NoteWrite();
        }
        return rc;
    }
    int rc = open.Db().Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        message = open.Db().Message();
        return rc;
    }
    rc = body();
    if (rc == SQLITE_OK) {
        rc = open.Db().Exec("COMMIT");
    }
    if (rc != SQLITE_OK) {
        message = open.Db().Message();
        open.Db().Exec("ROLLBACK");
    } else {
        open.NoteWrite();
    }
    return rc;
}

} // namespace

int FileManager::RefuseWrite(bool needsCurrent) {
    if (!open_) {
        return Fail(kNotOpen, {});
    }
    if (needsCurrent && !open_->hasCurrent) {
        return Fail(kNoCurrentRecord, {});
    }
    return open_->readOnly ? Fail(kReadOnly, {}) : kNoError;
}

int FileManager::TakeFirstRow(int rc, Row& row) {
    if (rc != SQLITE_ROW) {
        int code = rc == SQLITE_DONE ? kNotFound : EngineCode(rc);
        return Fail(code, code == kNotFound ? std::string() : AnswerText(code, open_->Db().Message()));
    }
    open_->TakeCurrent(*schema_, std::move(row), record_);
    return Fail(kNoError, {});
}

int FileManager::TryFetch(std::string_view keyLabel) {
    const KeyDefinition* key = KeyOrFail(keyLabel);
    if (!open_ || key == nullptr) {
        return open_ ? errorCode_ : Fail(kNotOpen, {});
    }
    auto guard = open_->Lock();
    sqlite3_stmt* statement =
        PreparedForKey(*open_, open_->statements.fetch, *schema_, *key, [&] { return FetchSql(*schema_, *key); });
    if (statement == nullptr) {
        return Fail(kSystemError, AnswerText(kSystemError, open_->Db().Message()));
    }
    StatementUse use(statement);
    std::vector<Value> values;
    for (const auto& field : schema_->fields) {
        values.push_back(FieldValue(field, record_));
    }
    const std::vector<Value> keyValues = KeyValues(*schema_, *key, values);
    BindAll(statement, keyValues);
    Row row;
    return TakeFirstRow(FirstRow(statement, *schema_, row), row);
}

int FileManager::TryAdd() {
    if (int refused = RefuseWrite(false); refused != kNoError) {
        return refused;
    }
    std::vector<Value> values = CaptureRecord(*schema_, record_);
    auto guard = open_->Lock();
    errorKey_.clear();
    std::string message;
    int rc = InWriteTransaction(*open_, message, [&] {
        sqlite3_stmt* statement = Prepared(*open_, open_->statements.insert, [&] { return InsertSql(*schema_); });
        if (statement == nullptr) {
            return sqlite3_errcode(open_->Db().Handle());
        }
        StatementUse use(statement);
        BindAll(statement, values);
        int step = StepDone(statement);
        if (step == SQLITE_CONSTRAINT_UNIQUE) {
            errorKey_ = ConflictingKey(*open_, *schema_, values, -1);
        }
        return step;
    });
    if (rc != SQLITE_OK) {
        int code = EngineCode(rc);
        return Fail(code, AnswerText(code, code == kDuplicateKey ? errorKey_ : message));
    }
    open_->hasCurrent = true;
    open_->currentId = sqlite3_last_insert_rowid(open_->Db().Handle());
    open_->snapshot = std::move(values);
    return Fail(kNoError, {});
}

int FileManager::Insert() {
    int rc = TryAdd();
    if (rc == kNoError) {
        return rc;
    }
    ErrorManager& errors = errors_ != nullptr ? *errors_ : GlobalErrorManager();
    std::string name = MessageFileName();
    if (rc == kDuplicateKey) {
        errors.Notice("Tekrarlanan Kayıt Hatası", "Bu kayıt sıralamada tekrar eden kayıt oluşturuyor: " + errorKey_);
    } else {
        errors.Notice("Kayıt Hatası",
                      FillPlaceholders("Kayıt ekleme işlemi sırasında hata oluştu.|Tablo: %File|Hata: %ErrorText.",
                                       {{"File", name}, {"ErrorText", errorText_}}));
    }
    return rc;
}

int FileManager::TryPut() {
    if (int refused = RefuseWrite(true); refused != kNoError) {
        return refused;
    }
    std::vector<Value> values = CaptureRecord(*schema_, record_);
    auto guard = open_->Lock();
    errorKey_.clear();
    bool changedElsewhere = false;
    std::string message;
    int rc = InWriteTransaction(*open_, message, [&] {
        if (ChangedSinceRead(*open_, *schema_, record_)) {
            changedElsewhere = true;
            return SQLITE_ABORT;
        }
        sqlite3_stmt* statement = Prepared(*open_, open_->statements.update, [&] { return UpdateSql(*schema_); });
        if (statement == nullptr) {
            return sqlite3_errcode(open_->Db().Handle());
        }
        StatementUse use(statement);
        BindAll(statement, values);
        sqlite3_bind_int64(statement, static_cast<int>(values.size()) + 1, open_->currentId);
        int step = StepDone(statement);
        if (step == SQLITE_CONSTRAINT_UNIQUE) {
            errorKey_ = ConflictingKey(*open_, *schema_, values, open_->currentId);
        }
        return step;
    });
    if (changedElsewhere) {
        return Fail(kRecordChanged, {});
    }
    if (rc != SQLITE_OK) {
        int code = EngineCode(rc);
        return Fail(code, AnswerText(code, code == kDuplicateKey ? errorKey_ : message));
    }
    open_->snapshot = std::move(values);
    return Fail(kNoError, {});
}

int FileManager::DeleteRecord() {
    return DeleteCurrent(false);
}

int FileManager::TryDelete() {
    return DeleteCurrent(true);
}

int FileManager::DeleteCurrent(bool unlessChanged) {
    if (int refused = RefuseWrite(true); refused != kNoError) {
        return refused;
    }
    auto guard = open_->Lock();
    std::int64_t id = open_->currentId;
    std::uint64_t before = open_->Generation();
    bool gone = false;
    std::string message;
    bool changedElsewhere = false;
    int rc = InWriteTransaction(*open_, message, [&] {
        if (unlessChanged && ChangedSinceRead(*open_, *schema_, record_)) {
            changedElsewhere = true;
            return SQLITE_ABORT;
        }
        sqlite3_stmt* statement = Prepared(*open_, open_->statements.deleteById, [] { return DeleteByIdSql(); });
        if (statement == nullptr) {
            return sqlite3_errcode(open_->Db().Handle());
        }
        StatementUse use(statement);
        sqlite3_bind_int64(statement, 1, id);
        int step = StepDone(statement);
        gone = step == SQLITE_OK && sqlite3_changes(open_->Db().Handle()) == 0;
        return step;
    });
    if (changedElsewhere) {
        return Fail(kRecordChanged, {});
    }
    if (rc != SQLITE_OK) {
        return Fail(EngineCode(rc), AnswerText(EngineCode(rc), message));
    }
    open_->hasCurrent = false;
    if (walk_) {
        walk_->CarryAcrossDelete(id, before, open_->Generation());
    }
    return gone ? Fail(kRecordChanged, {}) : Fail(kNoError, {});
}

int FileManager::TryReget(std::string_view position) {
    if (!open_) {
        return Fail(kNotOpen, {});
    }
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(position.data(), position.data() + position.size(), id);
    if (error != std::errc() || end != position.data() + position.size()) {
        return Fail(kNotFound, {});
    }
    auto guard = open_->Lock();
    Row row;
    const int rc = TakeFirstRow(SelectById(*open_, *schema_, id, row), row);
    if (rc == kNotFound) {
        // The record read before is no longer the one the caller means: a put or delete must not reach it.
        open_->hasCurrent = false;
    }
    return rc;
}

std::int64_t FileManager::Records() {
    if (!open_) {
        Fail(kNotOpen, {});
        return 0;
    }
    auto guard = open_->Lock();
    sqlite3_stmt* statement = Prepared(*open_, open_->statements.count, [] { return CountSql(); });
    if (statement == nullptr) {
        return 0;
    }
    StatementUse use(statement);
    return sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
}

} // namespace platform::store
