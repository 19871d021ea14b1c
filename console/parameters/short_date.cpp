/*
 * Converts between day numbers and the text of the system's short date format, writing dates with
 * a four-digit year and reading that form first. ShortDateText and ShortDateDay share
 * LongYearFormat. ShortDateSamples writes a fixed set of days through ShortDateText, so callers
 * can measure the widest text.
 */
#include "console/parameters/short_date.h"

#include "platform/clock/clock.h"

#include <QDate>
#include <QLocale>

namespace {

QString ShortFormat() {
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

// The form with a four-digit year, whichever the regional settings give.
QString LongYearFormat() {
    QString format = ShortFormat();
    // A format such as dd.MM.yy becomes dd.MM.yyyy; one that already has yyyy is kept as it is.
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}

} // namespace

std::string ShortDateText(std::int32_t day) {
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    platform::clock::SplitDay(day, year, month, dayOfMonth);
    const QDate date(year, month, dayOfMonth);
    // Day 0 and a day that splits into no valid calendar date both give an empty text.
    return day == 0 || !date.isValid() ? std::string()
                                       : QLocale::system().toString(date, LongYearFormat()).toStdString();
}

std::vector<std::string> ShortDateSamples() {
    std::vector<std::string> samples;
    for (int month = 1; month <= 12; ++month) {
        // Seven days in a row cover every weekday, each with a two-digit day, in each of the
        // twelve months.
        for (int day = 22; day <= 28; ++day) {
            samples.push_back(ShortDateText(platform::clock::DayNumber(2026, month, day)));
        }
    }
    return samples;
}

std::optional<std::int32_t> ShortDateDay(std::string_view text) {
    const QString typed = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
    if (typed.isEmpty()) {
        // A blank text means no date (day 0), not a failure.
        return 0;
    }
    QDate date = QLocale::system().toDate(typed, LongYearFormat());
    if (!date.isValid()) {
        // A two-digit year counts from 2000, as the users of the regional form mean it.
        QString shortYears = LongYearFormat();
        shortYears.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
        date = QLocale::system().toDate(typed, shortYears);
        // A two-digit parse that lands before 2000, such as 1924 from 24, is moved forward a
        // century to 2024.
        if (date.isValid() && date.year() < 2000) {
            date = date.addYears(100);
        }
    }
    if (!date.isValid()) {
        return std::nullopt;
    }
    const std::int32_t day = platform::clock::DayNumber(date.year(), date.month(), date.day());
    // A date whose day number is 0 would read back as blank, so it counts as unreadable.
    return day == 0 ? std::nullopt : std::optional<std::int32_t>(day);
}
