/*
 * Opens, creates and rebuilds the store's encrypted files, and attaches to named in-memory tables,
 * answering a code and a Turkish text instead of throwing. An existing file first passes
 * file-system checks, then the owner key, the version check and the checks made under one read
 * lock; if any of these fails, the connection is closed. A new file is built under a unique
 * sibling name and linked into place only where no file exists; afterwards the temporary name and
 * its journal are removed. AnswerText joins each code's text with the engine's or the disk's
 * detail.
 */
#include "platform/store/store_open.h"

#include "platform/store/disk_file.h"
#include "platform/store/owner_key.h"
#include "platform/store/schema_check.h"
#include "platform/store/store_error.h"

#include <cerrno>

namespace platform::store {

namespace {

// With no detail, the answer carries the code's text alone.
StoreAnswer Failure(int code, const std::string& detail = {}) {
    return {code, AnswerText(code, detail)};
}

// The file system's view of an existing file, before the engine sees it: the engine would happily take an
// empty file for a new database and write one over it.
StoreAnswer CheckFileOnDisk(const std::string& path, bool readOnly) {
    DiskFile disk = InspectFile(path);
    switch (disk.state) {
    case DiskState::Missing:
        return Failure(kFileMissing, disk.error);
    case DiskState::Unreachable:
        return Failure(kAccessDenied, disk.error);
    case DiskState::NotRegular:
        return Failure(kNotADataFile, "düzenli bir dosya değil");
    case DiskState::Present:
        break;
    }
    if (disk.size == 0) {
        return Failure(kNotADataFile, "dosya boş");
    }
    // Write access is demanded only when the file is opened for writing; a non-empty problem text
    // means access was refused.
    if (std::string problem = AccessProblem(path, !readOnly); !problem.empty()) {
        return Failure(kAccessDenied, problem);
    }
    return {};
}

// The key must be set right after opening, before any read of the file. An empty derived key
// counts as a failure, just like a key the engine refuses.
StoreAnswer ApplyKey(Database& db, const std::string& ownerName) {
    std::string key = RawKeyForOwner(ownerName);
    if (key.empty() || sqlite3_key(db.Handle(), key.data(), static_cast<int>(key.size())) != SQLITE_OK) {
        return Failure(kSystemError, "şifreleme anahtarı kurulamadı");
    }
    return {};
}

std::int64_t PragmaNumber(Database& db, const char* sql) {
    sqlite3_stmt* statement = db.Prepare(sql);
    if (statement == nullptr) {
        return -1;
    }
    StatementUse use(statement);
    return sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
}

// A file cut short keeps its header, which still counts every page: compare it with the real size.
StoreAnswer CheckComplete(Database& db, std::int64_t size) {
    // Example: 12 pages of 4096 bytes require exactly 49152 bytes on disk, so a file cut down to
    // 40000 bytes is answered as kNotADataFile.
    std::int64_t pages = PragmaNumber(db, "PRAGMA page_count");
    std::int64_t pageSize = PragmaNumber(db, "PRAGMA page_size");
    if (pages <= 0 || pageSize <= 0 || pages * pageSize != size) {
        return Failure(kNotADataFile, "dosya eksik ya da bozuk");
    }
    return {};
}

StoreAnswer OpenKeyed(Database& db, const std::string& path, const std::string& ownerName, int flags) {
    int rc = db.Open(path, flags);
    if (rc != SQLITE_OK) {
        // The engine failing to open a file that passed the disk checks is answered as a refusal
        // of access; any other code is answered by its kind, such as busy or disk full.
        return Failure(rc == SQLITE_CANTOPEN ? kAccessDenied : CodeOfEngineError(rc, kSystemError), sqlite3_errstr(rc));
    }
    return ApplyKey(db, ownerName);
}

// The connection is closed when db leaves scope at return, so the new file is complete and has no
// open handle before CreateEncryptedFile links it into place.
StoreAnswer BuildNewFile(const std::string& temporary, const std::string& ownerName, const RecordSchema& schema) {
    Database db;
    StoreAnswer answer = OpenKeyed(db, temporary, ownerName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (int rc = answer.code == kNoError ? db.Exec("PRAGMA journal_mode = DELETE") : SQLITE_OK; rc != SQLITE_OK) {
        answer = Failure(CodeOfEngineError(rc, kSystemError), db.Message());
    }
    if (answer.code == kNoError) {
        answer = CreateSchema(db, schema);
    }
    return answer;
}

} // namespace

// The checks that read the file, under one read lock: no other process can commit in between, so the size
// on disk and the page count in the header belong to the same state of the file.
StoreAnswer CheckUnderReadLock(Database& db, const std::string& path, const RecordSchema& schema, bool readOnly) {
    // A failed BEGIN is answered by its kind; for example, a lock held past the wait gives kBusy.
    if (int rc = db.Exec("BEGIN"); rc != SQLITE_OK) {
        return Failure(CodeOfEngineError(rc, kSystemError), db.Message());
    }
    StoreAnswer answer = CompareSchema(db, schema, !readOnly); // its read takes the lock
    if (answer.code == kNoError) {
        DiskFile disk = InspectFile(path);
        // A file that vanished or became unreachable since the first disk check is answered as
        // kAccessDenied.
        answer = disk.state == DiskState::Present ? CheckComplete(db, disk.size) : Failure(kAccessDenied, disk.error);
    }
    // The collation stamp is checked only for files opened for writing.
    if (answer.code == kNoError && !readOnly) {
        answer = CheckCollationStamp(db);
    }
    // COMMIT ends the transaction on every path, so after an open, whether it failed or succeeded,
    // the connection does not keep the read lock.
    db.Exec("COMMIT");
    return answer;
}

StoreAnswer OpenEncryptedFile(const std::string& path, const std::string& ownerName, const RecordSchema& schema,
                              bool readOnly, OpenFileState& state) {
    RemoveDeadSiblings(path);
    StoreAnswer answer = CheckFileOnDisk(path, readOnly);
    if (answer.code != kNoError) {
        return answer;
    }
    // Never SQLITE_OPEN_CREATE here: only CreateEncryptedFile makes a file.
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    answer = OpenKeyed(state.Db(), path, ownerName, flags);
    if (answer.code == kNoError) {
        answer = CheckVersion(state.Db(), schema, readOnly);
    }
    if (answer.code == kNoError) {
        answer = CheckUnderReadLock(state.Db(), path, schema, readOnly);
    }
    // On failure the connection is closed, so state holds no handle; readOnly is set only once the
    // file has passed every check.
    if (answer.code != kNoError) {
        state.Db().Close();
        return answer;
    }
    state.readOnly = readOnly;
    return answer;
}

StoreAnswer CreateEncryptedFile(const std::string& path, const std::string& ownerName, const RecordSchema& schema) {
    // A name taken already is what a dead process of the same number left: the next name will do.
    std::string temporary;
    DiskError problem;
    // The first attempt always runs; later attempts run only while the name was already taken
    // (EEXIST), up to 100 in all. If all 100 collide, EEXIST stays in problem and is answered
    // below.
    for (int attempt = 0; attempt < 100 && (attempt == 0 || problem.number == EEXIST); ++attempt) {
        temporary = UniqueSiblingName(path);
        problem = CreateExclusive(temporary);
    }
    if (problem.number != 0) {
        return Failure(CodeOfDiskError(problem.number, kSystemError), problem.text);
    }
    StoreAnswer answer = BuildNewFile(temporary, ownerName, schema);
    // Only LinkResult::Failed counts as an error. Any other result keeps the success answer, and
    // that includes the case where another process's file already took the path.
    if (answer.code == kNoError && LinkNoReplace(temporary, path, problem) == LinkResult::Failed) {
        answer = Failure(CodeOfDiskError(problem.number, kSystemError), problem.text);
    }
    // Both names are removed on every path; after a successful link the file stays reachable under
    // path.
    RemoveFile(temporary);
    RemoveFile(temporary + "-journal");
    return answer;
}

// These are the checks of a writable open without the read-lock step. Because state is local, the
// connection lasts only for this call.
StoreAnswer RebuildFileKeys(const std::string& path, const std::string& ownerName, const RecordSchema& schema) {
    OpenFileState state;
    StoreAnswer answer = CheckFileOnDisk(path, false);
    if (answer.code == kNoError) {
        answer = OpenKeyed(state.Db(), path, ownerName, SQLITE_OPEN_READWRITE);
    }
    if (answer.code == kNoError) {
        answer = CheckVersion(state.Db(), schema, false);
    }
    if (answer.code == kNoError) {
        answer = CompareSchema(state.Db(), schema, false);
    }
    if (answer.code == kNoError) {
        answer = BuildKeys(state.Db(), schema);
    }
    return answer;
}

StoreAnswer OpenMemoryTable(const std::string& name, const RecordSchema& schema, OpenFileState& state) {
    std::shared_ptr<SharedTable> shared = SharedTableFor(name);
    if (!shared) {
        return Failure(kSystemError, "bellek tablosu açılamadı");
    }
    // The lock is held from the first check through the first-use setup, so two openers of the
    // same name can never both create the table.
    std::lock_guard guard(shared->lock);
    // The first opener creates the schema from its declaration; every later opener is compared
    // against that declaration.
    StoreAnswer answer = shared->created ? CompareSchema(shared->db, schema, true) : CreateSchema(shared->db, schema);
    if (answer.code == kKeysInvalid) {
        // Only another declaration under the same name gives other keys: that table is not this file.
        answer = Failure(kNotADataFile, "aynı adla başka bir kayıt düzeni açık");
    }
    if (answer.code == kNoError) {
        answer = CheckVersion(shared->db, schema, false);
    }
    // The created flag and the long transaction are set up once, only by the opener that created
    // the schema.
    if (answer.code == kNoError && !shared->created) {
        shared->created = true;
        if (shared->BeginLongTransaction() != SQLITE_OK) {
            answer = Failure(kSystemError, shared->db.Message());
        }
    }
    if (answer.code == kNoError) {
        // The shared table is handed to state only on success; on failure the local pointer is
        // simply dropped.
        state.shared = std::move(shared);
    }
    return answer;
}

std::string AnswerText(int code, const std::string& detail) {
    static const char* const texts[] = {
        "İşlem tamam",
        "Dosyanın sonuna gelindi",
        "Kayıt bulunamadı",
        "Kayıt sıralamada tekrar eden kayıt oluşturuyor",
        "Kayıt başka bir terminal tarafından değiştirildi ya da silindi",
        "Önce bir kayıt okunmalı",
        "Dosya bulunamadı",
        "Dosyaya erişim reddedildi",
        "Dosya bir veri dosyası değil, bozuk ya da başka bir sahip adıyla oluşturulmuş",
        "Dosyanın sıralama düzeni geçersiz",
        "Dosya açık değil",
        "Dosya başka bir işlem tarafından kilitli",
        "Dosya salt okunur açık",
        "Kayıt tanımı hatalı",
        "Sistem hatası",
        "Diskte yer kalmadı",
        "Disk okuma ya da yazma hatası",
        "Dosya sistemi salt okunur",
    };
    // The texts are indexed by code from 0 to 17; any other code, for example 99, gets the
    // system-error text. A detail is appended in parentheses after the text.
    std::string text = code >= 0 && code < static_cast<int>(std::size(texts)) ? texts[code] : texts[kSystemError];
    return detail.empty() ? text : text + " (" + detail + ")";
}

} // namespace platform::store
