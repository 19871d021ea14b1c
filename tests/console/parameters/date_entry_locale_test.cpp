// The two date entries of the parameter form under the regional settings of several countries: the short
// form with a four-digit year is 10 characters in Turkey, 11 in the C locale ("17 Dec 2026") and 13 in
// Hungary ("2026. 12. 17."). A stored date shows whole, can be saved again unchanged, and a picked or typed
// date of the longest form fits the entry.
//
// The regional settings are read once per process, so each locale runs in a copy of this test program
// started with that locale's environment; the copy runs the test of the form below, which is skipped
// otherwise.

#include "console/parameters/parameters_window.h"
#include "console/parameters/short_date.h"
#include "core/data/globals.h"
#include "parameter_windows.h"
#include "platform/clock/clock.h"
#include "platform/messages/next_answers.h"
#include "support/ui_window_script.h"

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kLocaleVariable = "TAVLO_TEST_DATE_LOCALE";
constexpr const char* kExpectedVariable = "TAVLO_TEST_DATE_TEXT";

class DateEntryLocaleTest : public ParameterWindowsTest {};

// What the regional form of a locale writes for 17 December 2026, worked out here from the locale itself.
std::string ExpectedText(const char* name) {
    const QLocale region(QString::fromLatin1(name));
    QString format = region.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return region.toString(QDate(2026, 12, 17), format).toStdString();
}

// This program again, with only the form's test and the locale's environment; answers its exit status.
int RunUnderLocale(const char* locale, const std::string& expected) {
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=DateEntryLocaleTest.TheFormUnderOneLocale"};
    std::vector<std::string> env;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("LC_", 0) != 0 && entry.rfind("LANG", 0) != 0 && entry.rfind("TAVLO_TEST_DATE", 0) != 0) {
            env.push_back(entry);
        }
    }
    env.push_back(std::string("LC_ALL=") + locale);
    env.push_back(std::string("LANG=") + locale);
    env.push_back(std::string(kLocaleVariable) + "=" + locale);
    env.push_back(std::string(kExpectedVariable) + "=" + expected);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DateEntryLocaleTest, EveryRegionalFormFitsTheDateEntries) {
    struct Case {
        const char* locale;
        std::size_t chars;
    };
    for (const Case& c : {Case{"C", 11}, Case{"tr_TR.UTF-8", 10}, Case{"hu_HU.UTF-8", 13}}) {
        SCOPED_TRACE(c.locale);
        const std::string expected = ExpectedText(c.locale);
        EXPECT_EQ(QString::fromStdString(expected).size(), qsizetype(c.chars)) << expected;
        EXPECT_EQ(RunUnderLocale(c.locale, expected), 0);
    }
}

bool FitsWhole(const QLineEdit& entry) {
    const QRect room = entry.contentsRect().marginsRemoved(entry.textMargins());
    return entry.fontMetrics().horizontalAdvance(entry.text()) + 2 * 2 <= room.width();
}

TEST_F(DateEntryLocaleTest, TheFormUnderOneLocale) {
    const char* locale = std::getenv(kLocaleVariable);
    const char* expected = std::getenv(kExpectedVariable);
    if (locale == nullptr || expected == nullptr) {
        GTEST_SKIP() << "runs in a copy of this program under one locale";
    }
    const std::int32_t kStart = platform::clock::DayNumber(2026, 12, 17);
    const std::int32_t kEnd = platform::clock::DayNumber(2026, 12, 31);
    ASSERT_EQ(ShortDateText(kStart), expected) << "the program reads the regional settings of " << locale;
    Add({"Tarihli", "", "", "", "", kStart, kEnd});
    NextWindowRequest = 0;
    platform::messages::NextAnswers answerer;
    ParametersWindow window;
    std::vector<std::string> shown;
    bool fits = false;
    bool longestFits = false;
    tavlo::test::RunWindowScript(window, {[&] {
                                     window.Browse().SelectRow(1); // "ParametreGuvenligi" stands first
                                     WhenWindowShows("Parametre Değiştiriliyor", [&](QWidget& form) {
                                         auto* start = ControlOf<QLineEdit>(form, "?PRM:BASLANGIC");
                                         auto* end = ControlOf<QLineEdit>(form, "?PRM:BITIS");
                                         shown = {start->text().toStdString(), end->text().toStdString()};
                                         fits = FitsWhole(*start) && FitsWhole(*end);
                                         // The longest date of the form, typed: nothing of it is dropped, and it shows
                                         // whole.
                                         longestFits = true;
                                         for (const std::string& sample : ShortDateSamples()) {
                                             end->clear();
                                             QTest::keyClicks(end, QString::fromStdString(sample));
                                             longestFits =
                                                 longestFits && end->text().toStdString() == sample && FitsWhole(*end);
                                         }
                                         end->setText(QString::fromStdString(ShortDateText(kEnd)));
                                         ControlOf<QPushButton>(form, "?OK")->click();
                                     });
                                     QTest::keyClick(window.Control("?BROWSE:1"), Qt::Key_Return, Qt::ControlModifier);
                                 }});
    EXPECT_EQ(shown, (std::vector<std::string>{ShortDateText(kStart), ShortDateText(kEnd)}));
    EXPECT_TRUE(fits) << "a stored date shows whole";
    EXPECT_TRUE(longestFits) << "every date of the form can be typed whole";
    EXPECT_TRUE(answerer.Shown().empty()) << answerer.First().title << ": " << answerer.First().text;
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Stored()[1].start, kStart);
    EXPECT_EQ(Stored()[1].end, kEnd);
}

} // namespace
