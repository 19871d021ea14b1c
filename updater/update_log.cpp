#include "updater/update_log.h"

#include "platform/clock/clock.h"
#include "platform/os/file_replace.h"
#include "platform/os/paths.h"
#include "platform/text/cp1254.h"

#include <cstdio>

namespace updater {

namespace {

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string FourDigits(int value) {
    char text[12];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

std::string DateText(std::int32_t day) {
    int year = 0, month = 0, dayOfMonth = 0;
    platform::clock::SplitDay(day, year, month, dayOfMonth);
    return TwoDigits(dayOfMonth) + "." + TwoDigits(month) + "." + FourDigits(year);
}

std::string TimeText(std::int32_t time) {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    platform::clock::SplitTime(time, hours, minutes, seconds, hundredths);
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

} // namespace

std::string UpdateLogLine(const UpdateLogStamp& stamp, std::string_view text) {
    std::string line = DateText(stamp.day);
    line += '\t';
    line += stamp.computerName;
    line += '\t';
    line += stamp.userName;
    line += '\t';
    line += TimeText(stamp.time);
    line += '\t';
    line += text;
    line += "\r\n";
    return platform::text::ToCp1254(line);
}

std::string UpdateLogFileName(std::int32_t day) {
    int year = 0, month = 0, dayOfMonth = 0;
    platform::clock::SplitDay(day, year, month, dayOfMonth);
    return "OrvakUpdate\\Log-" + FourDigits(year) + TwoDigits(month) + ".txt";
}

void AppendUpdateLogLine(const UpdateLogStamp& stamp, std::string_view text, std::int32_t dayOfFileName) {
    // One write of the whole line at the end of the file, so that two consoles sharing the folder never mix
    // the bytes of their lines. A line that cannot be written is lost: the log never stops the run.
    platform::os::AppendToFile(UpdateLogFileName(dayOfFileName), UpdateLogLine(stamp, text));
}

void WriteUpdateLog(std::string_view text) {
    UpdateLogStamp stamp;
    stamp.day = platform::clock::Today();
    stamp.time = platform::clock::ClockNow();
    stamp.computerName = platform::os::ComputerName();
    stamp.userName = platform::os::UserName();
    // The file's month is read again: a line written just after midnight at a month's end goes to the
    // new month's file.
    AppendUpdateLogLine(stamp, text, platform::clock::Today());
}

} // namespace updater
