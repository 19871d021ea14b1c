#pragma once

#include "platform/zip/zip_file_writer.h"

#include <string>
#include <vector>

namespace platform::zip {

// Reads the entries [first, entries.size()) back from the archive file as they now lie on the disk: each local
// header against the entry, the data through its authentication code (with the keys the writer kept) and its
// decompression to the checksum and the size the file had. Spread over threads, each reading on its own.
// False, with the entry and the reason in error, at the first entry that does not read back whole.
bool VerifyEntries(const std::string& path, const std::vector<WrittenEntry>& entries, std::size_t first,
                   unsigned threads, std::string& error);

// Opens the finished archive with the zip library, as an independent reader of its directory, and checks that
// it lists exactly these entries in this order.
bool VerifyDirectory(const std::string& path, const std::vector<WrittenEntry>& entries, std::string& error);

} // namespace platform::zip
