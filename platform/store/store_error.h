#pragma once

namespace platform::store {

// Answers of the record operations and open paths. 0 is success everywhere; a caller that only needs to
// know whether something worked tests for non-zero.
inline constexpr int kNoError = 0;
inline constexpr int kEndOfFile = 1;       // a walk ran past the first or last record
inline constexpr int kNotFound = 2;        // no record with the key value asked for
inline constexpr int kDuplicateKey = 3;    // an add or change would repeat a unique key: nothing was written
inline constexpr int kRecordChanged = 4;   // another station changed or removed the record since it was read
inline constexpr int kNoCurrentRecord = 5; // a change or delete without a record read before it
inline constexpr int kFileMissing = 6;
inline constexpr int kAccessDenied = 7;
inline constexpr int kNotADataFile = 8; // wrong owner name, foreign, empty, truncated or damaged file
inline constexpr int kKeysInvalid = 9;  // the file's keys must be rebuilt
inline constexpr int kNotOpen = 10;
inline constexpr int kBusy = 11;           // another process held the file locked past the wait
inline constexpr int kReadOnly = 12;       // the file was opened read-only
inline constexpr int kBadDeclaration = 13; // the record layout or key given by the program is inconsistent
inline constexpr int kSystemError = 14;
inline constexpr int kDiskFull = 15;     // no room left on the disk (or in the user's quota) for the write
inline constexpr int kDiskError = 16;    // the disk failed to read or write
inline constexpr int kReadOnlyDisk = 17; // the file system holding the file takes no writes

} // namespace platform::store
