#pragma once

#include <QString>

// The format of the time of day in the main window's status bar, made from the regional short time form:
// hours and minutes with the regional separator, the leading zero and the 12/24-hour clock with its AM/PM
// designator as the region asks. Some regions (and the C locale) put seconds into their short form; the zone
// is only wide enough for hours and minutes, so the seconds, their fractions, the separator or unit that
// belongs to them and the time zone are taken out. Quoted texts are kept as they stand.
QString TimeOfDayFormat(const QString& regionalShortFormat);
