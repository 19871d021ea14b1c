#pragma once

// Internal to the store: opening, creating and checking the two kinds of store, without any message. The
// file manager turns these answers into the class library's notices and errors.

#include "platform/store/open_file_state.h"
#include "platform/store/schema.h"

#include <string>

namespace platform::store {

struct StoreAnswer {
    int code = 0; // kNoError or one of store_error.h
    std::string text;
};

// Opens an existing encrypted file. A file is never created or written here, except by the upgrade steps
// of an older file of this layout; a file that fails any check is left exactly as it was.
StoreAnswer OpenEncryptedFile(const std::string& path, const std::string& ownerName, const RecordSchema& schema,
                              bool readOnly, OpenFileState& state);

// Creates a missing file under the owner name. The file is built beside its place and linked in only where
// no file exists, so two processes creating at once never overwrite each other: the loser answers success
// and both then open the winner's file.
StoreAnswer CreateEncryptedFile(const std::string& path, const std::string& ownerName, const RecordSchema& schema);

// Drops and builds again every key index of a file of this layout, in one transaction.
StoreAnswer RebuildFileKeys(const std::string& path, const std::string& ownerName, const RecordSchema& schema);

// Opens a connection to the named in-memory table, creating the table at first use.
StoreAnswer OpenMemoryTable(const std::string& name, const RecordSchema& schema, OpenFileState& state);

// The Turkish text of an answer code, followed by the engine's message when there is one.
std::string AnswerText(int code, const std::string& detail = {});

} // namespace platform::store
