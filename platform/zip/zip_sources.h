#pragma once

#include "platform/zip/entry_compressor.h"
#include "platform/zip/zip_entries.h"
#include "platform/zip/zip_progress.h"

#include <zip.h>

#include <string>
#include <vector>

namespace platform::zip {

// The data of entry i as the archive library reads it while it writes the archive: the compressor's deflate
// stream, taken over as it is, or for a file the compressor leaves alone the file itself, which the library
// then compresses. encrypted tells that the compressor encrypts its data. Both report the bytes written to progress,
// and what failed to why. nullptr when the library refuses the source.
zip_source_t* EntrySource(zip_t* archive, EntryCompressor& compressor, const std::vector<ZipEntry>& entries,
                          std::size_t i, RunProgress& progress, std::string& why, bool encrypted);

} // namespace platform::zip
