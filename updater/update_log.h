#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace updater {

// Appends one line to the monthly update log "OrvakUpdate\Log-<yyyymm>.txt" below the current folder:
// date, computer, user, time and the text, TAB between them, CR LF at the end, in Windows-1254. The file is
// opened, written and closed for the one line; a line that cannot be written is lost without a word, as
// the log must never stop the update run.
void WriteUpdateLog(std::string_view text);

// The moment and the names a log line carries.
struct UpdateLogStamp {
    std::int32_t day = 0;  // day number
    std::int32_t time = 0; // hundredths since midnight + 1
    std::string computerName;
    std::string userName;
};

// The line's bytes as they go into the file (Windows-1254): "dd.mm.yyyy", computer, user, "hh:mm:ss" and the
// text as given, TAB between them, then CR LF.
std::string UpdateLogLine(const UpdateLogStamp& stamp, std::string_view text);

// "OrvakUpdate\Log-<yyyymm>.txt" of the month of the day number, written with "\".
std::string UpdateLogFileName(std::int32_t day);

// WriteUpdateLog with the stamp given; the file name is taken from dayOfFileName.
void AppendUpdateLogLine(const UpdateLogStamp& stamp, std::string_view text, std::int32_t dayOfFileName);

} // namespace updater
