#pragma once

#include "platform/store/error_manager.h"
#include "platform/store/schema.h"
#include "platform/store/store_error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::store {

class Cursor;
struct OpenFileState;
struct Row;

// Where a file's records live.
enum class StoreKind {
    EncryptedFile, // one database file, encrypted under the owner name, shared with other processes
    MemoryTable,   // a named in-memory table whose rows every thread's instance shares for the process's life
};

// Levels answered by Setup, EnsureOpen and the open paths: 0 go on; anything else is a failure that the
// error manager has already reported.
inline constexpr int kLevelBenign = 0;
inline constexpr int kLevelFatal = 3;

// EnsureOpen's mode that only runs the one-time initialisation.
inline constexpr int kEnsureInitOnly = 5;

// One file as seen by one thread: its record buffer, open count, keys and walk. Derived classes bind the
// layout in Setup and register the keys in the one-time initialisation of EnsureOpen(5).
class FileManager {
public:
    FileManager();
    virtual ~FileManager();
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // --- lifecycle (the derived class binds what follows before calling the base) ---
    virtual void Setup();
    virtual void Shutdown(); // closes the file whatever its open count
    // Mode 5 is the derived class's one-time initialisation; the base opens the file when it is not open
    // yet (counting that open) and answers the level.
    virtual int EnsureOpen(int mode);

    void BindRecord(const RecordSchema* schema, void* record);
    void SetLabel(std::string label);              // "Parametreler": the manager's name text
    void BindFileName(const std::string* nameRef); // the name global: read at every open and in messages
    void SetFileName(std::string name);            // a constant name, when no global is bound
    void SetStore(StoreKind kind, std::string ownerName = {});
    void AttachErrorManager(ErrorManager* errors);
    void SetCreate(bool createWhenMissing);
    void SetLockRecoverWait(int seconds);
    // Registers a key of the schema with this manager; a second registration of a label is ignored.
    int DefineKey(std::string_view label);

    const std::string& Label() const { return label_; }
    std::string FileName() const; // the name the file opens under now
    std::size_t KeyCount() const { return keys_.size(); }
    // Kept for callers that ask; the open's one further attempt after a denied access does not wait.
    int LockRecoverWait() const { return lockRecoverWait_; }
    bool CreatesWhenMissing() const { return create_; }
    const RecordSchema* Schema() const { return schema_; }
    void* Record() const { return record_; }

    // --- opening ---
    // Opens shared for reading and writing, or only counts when open already. Failures show the class
    // library's messages; a fatal one ends the program through the error manager.
    int OpenFile();
    int CloseFile(); // closes when the count falls back to zero
    bool IsOpen() const;
    int OpenCount() const { return openCount_; }
    bool IsReadOnly() const;

    // --- record operations on the bound record ---
    void ClearRecord();
    // Next reads from the first record, previous from the last; no label: record order.
    void SetOrder(std::string_view keyLabel = {});
    void SetPosition(std::string_view keyLabel); // at the key value in the record buffer
    int ReadNext();                              // 0, or kEndOfFile / an error
    int ReadPrevious();
    int TryFetch(std::string_view keyLabel); // the first record with the key value in the buffer
    int TryAdd();                            // no message; kDuplicateKey adds nothing
    int Insert();                            // TryAdd with the class library's messages on failure
    // Writes back the record last read. kRecordChanged when another station changed or removed it since:
    // nothing is written and the buffer then holds the record as stored now.
    int TryPut();
    int DeleteRecord(); // the record last read; a walk goes on with its successor
    // DeleteRecord of a record another station may have changed: kRecordChanged when it changed or removed
    // it since it was read; nothing is deleted and the buffer then holds the record as stored now.
    int TryDelete();
    int TryReget(std::string_view position); // the record at a position from Position()
    std::string Position() const;            // of the record last read, fetched or added; empty when none
    std::int64_t Records();

    int ErrorCode() const { return errorCode_; }
    std::string ErrorText() const { return errorText_; }
    std::string ErrorKey() const { return errorKey_; } // label of the key a duplicate add would repeat

protected:
    // The derived class's one-time initialisation state.
    bool initialised_ = false;

private:
    friend class Cursor;
    friend struct OpenFileAccess;

    const KeyDefinition* KeyOrFail(std::string_view label);
    int TakeFirstRow(int rc, Row& row);
    int RefuseWrite(bool needsCurrent);
    int DeleteCurrent(bool unlessChanged);
    void CloseNow();
    int Fail(int code, std::string text);
    int OpenCounted();
    std::string MessageFileName() const;

    const RecordSchema* schema_ = nullptr;
    void* record_ = nullptr;
    std::string label_;
    const std::string* nameRef_ = nullptr;
    std::string fixedName_;
    StoreKind kind_ = StoreKind::EncryptedFile;
    std::string ownerName_;
    ErrorManager* errors_ = nullptr;
    bool create_ = true;
    int lockRecoverWait_ = 0;
    std::vector<const KeyDefinition*> keys_;
    int openCount_ = 0;
    std::unique_ptr<OpenFileState> open_;
    std::unique_ptr<Cursor> walk_;
    int errorCode_ = kNoError;
    std::string errorText_;
    std::string errorKey_;
};

} // namespace platform::store
