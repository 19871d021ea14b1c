#pragma once

#include "maintenance/year_end_table.h"

#include <functional>
#include <string>

namespace maintenance {

// How a transfer ended, which decides what the window does next.
enum class TransferEnd {
    NewFolderExists, // nothing done: the window closes, the registers stay as they are
    Stopped,         // a failure was reported: the window stays open, what was copied stays on the disk
    Done,            // the module ran (or needs no transfer): the registers are rebuilt and the window closes
    NotAModule,      // a module key the transfer knows nothing of: nothing happens
};

// The status line of the window: shown and painted before the step it names.
using TransferStatus = std::function<void(const std::string& text)>;

// The transfer of one module's year folder into the new one, with every message the user sees on the way.
// The old year picks the executable of the module's run.
TransferEnd RunYearEndTransfer(YearEndModule module, int oldYear, const std::string& oldFolder,
                               const std::string& newFolder, const TransferStatus& status);

} // namespace maintenance
