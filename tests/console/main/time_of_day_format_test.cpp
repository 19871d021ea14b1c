#include "console/main/time_of_day_format.h"

#include <QLocale>
#include <QTime>
#include <gtest/gtest.h>

namespace {

// Regional forms as they come, and what the status bar shows of them: hours and minutes with the region's
// separator, leading zero and designator; seconds, their fractions, their units and the zone gone.
TEST(TimeOfDayFormat, DropsTheSecondsAndWhatBelongsToThem) {
    struct Case {
        const char* regional;
        const char* shown;
    };
    const Case cases[] = {
        {"HH:mm:ss", "HH:mm"},                           // the C locale's short form
        {"HH:mm", "HH:mm"},                              // nothing to drop
        {"h:mm:ss AP", "h:mm AP"},                       // 12-hour clock keeps its designator
        {"h:mm:ss ap t", "h:mm ap"},                     // the zone goes with its blank
        {"AP h:mm:ss", "AP h:mm"},                       // designator in front
        {"H.mm.ss", "H.mm"},                             // another separator, no leading zero
        {"HH:mm:ss.zzz", "HH:mm"},                       // fractions of a second
        {"H:mm:ss (t)", "H:mm"},                         // a bracketed zone leaves no bracket
        {"t HH:mm:ss", "HH:mm"},                         // a zone in front
        {"HH 'h' mm 'min' ss 's' t", "HH 'h' mm 'min'"}, // quoted units: only the seconds' goes
        {"AP h시 m분 s초 t", "AP h시 m분"},              // units written as letters
        {"H時mm分ss秒", "H時mm分"},
        {"HH:mm:ss 'Uhr'", "HH:mm 'Uhr'"}, // a unit after the seconds is the clock's
        {"ss", "HH:mm"},                   // no hour left: a plain clock
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeOfDayFormat(QString::fromUtf8(c.regional)).toStdString(), c.shown) << c.regional;
    }
}

// Real regional data: the long form of these regions is their short form with the seconds and the zone
// added, so taking those out must give exactly what the region's own short form shows.
TEST(TimeOfDayFormat, LongFormWithoutSecondsShowsLikeTheRegionsShortForm) {
    const QTime evening(21, 5, 7);
    const QTime morning(9, 5, 7);
    for (const char* name :
         {"tr_TR", "de_DE", "en_US", "en_GB", "ar_EG", "fi_FI", "da_DK", "hi_IN", "es_ES", "pt_BR", "zh_CN"}) {
        const QLocale region(QString::fromLatin1(name));
        const QString derived = TimeOfDayFormat(region.timeFormat(QLocale::LongFormat));
        for (const QTime& time : {evening, morning}) {
            EXPECT_EQ(region.toString(time, derived).toStdString(),
                      region.toString(time, QLocale::ShortFormat).toStdString())
                << name << " " << derived.toStdString();
        }
    }
}

TEST(TimeOfDayFormat, CLocaleShowsHoursAndMinutesOnly) {
    const QLocale c = QLocale::c();
    EXPECT_EQ(c.toString(QTime(9, 5, 7), TimeOfDayFormat(c.timeFormat(QLocale::ShortFormat))).toStdString(), "09:05");
}

} // namespace
