#pragma once

#include <zip.h>

#include <string>
#include <vector>

namespace platform::zip {

// Reads the archive back: its directory against its entries, then every entry of these names through to its end,
// decrypted with password where it is encrypted, so that the library checks each checksum (and, for AES,
// each authentication code). Spread over threads, each with its own handle on the file. False, with the
// reason in error, at the first entry that does not read back whole.
bool VerifyArchive(const std::string& path, const std::vector<std::string>& names, const std::string& password,
                   unsigned threads, std::string& error);

} // namespace platform::zip
