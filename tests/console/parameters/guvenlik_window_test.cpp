// The password window: today's code by the deployment's polynomial, three attempts, an empty entry not
// counted, a masked entry.

#include "console/parameters/guvenlik_window.h"
#include "core/data/globals.h"
#include "parameter_windows.h"
#include "platform/messages/next_answers.h"
#include "platform/settings/deployment.h"
#include "support/ui_window_script.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

using platform::messages::NextAnswers;

// Runs the password window through scripted steps and keeps the run's outcome in run for the test
// to check once the script is over.
class GuvenlikTest : public ParameterWindowsTest {
protected:
    // Types each entry into the code field in turn and presses OK after it (an empty entry presses OK alone).
    void TypeCodes(GuvenlikWindow& window, const std::vector<std::string>& entries, bool closeAfter = false) {
        // One step per entry. Each step copies its entry because it runs later, inside the
        // window's loop. The window is captured by reference and outlives the run.
        std::vector<std::function<void()>> steps;
        for (const std::string& entry : entries) {
            steps.push_back([&window, entry] {
                auto* field = window.ControlAs<QLineEdit>("?LOC:SIFRE");
                field->clear();
                QTest::keyClicks(field, QString::fromStdString(entry));
                window.PressButton("?OK");
            });
        }
        // Callers pass closeAfter true where the entries alone are not expected to end the window,
        // as after a wrong code or empty entries.
        run = tavlo::test::RunWindowScript(window, steps, closeAfter);
    }
    tavlo::test::WindowScriptRun run;
};

const std::string kWarning = "Şifreniz hatalı. Lütfen tekrar deneyiniz.";

TEST_F(GuvenlikTest, TodaysCodeOpensAndAWrongOneCountsAnAttempt) {
    // The retry and cancel cases rely on the previous day's code being wrong today. If both days
    // happened to share a code, those cases would pass for the wrong reason.
    ASSERT_NE(TodaysCode(), TodaysCode(-1)) << "the test needs two days with different codes";
    struct Case {
        const char* title;
        std::vector<std::string> entries;
        bool accepted;
        int messages;
    };
    const std::string today = TodaysCode();
    // Leading zeros and surrounding blanks still match today's code. A trailing letter is rejected
    // and counts as an attempt. The messages column counts one warning per wrong entry, so "two
    // wrong, then right" expects 2.
    const Case cases[] = {
        {"today's code", {today}, true, 0},
        {"with leading zeros", {"000" + today}, true, 0},
        {"with blanks around it", {"  " + today + " "}, true, 0},
        {"two wrong, then right", {"1", TodaysCode(-1), today}, true, 2},
        {"yesterday's, then cancelled", {TodaysCode(-1)}, false, 1},
        {"not a number", {today + "x"}, false, 1},
    };
    // A fresh answerer and window per case, so neither the shown messages nor the attempt count
    // carry over between cases.
    for (const Case& c : cases) {
        NextAnswers answerer;
        GuvenlikWindow window;
        TypeCodes(window, c.entries, !c.accepted);
        EXPECT_EQ(window.Accepted(), c.accepted) << c.title;
        // An accepted code ends the run as completed; every rejected case ends it cancelled.
        EXPECT_EQ(run.response, c.accepted ? platform::ui::kResponseCompleted : platform::ui::kResponseCancelled)
            << c.title;
        ASSERT_EQ(answerer.Shown().size(), std::size_t(c.messages)) << c.title;
        for (const auto& shown : answerer.Shown()) {
            EXPECT_EQ(shown.title, "Şifre Kontrolü");
            EXPECT_EQ(shown.text, kWarning) << "a wrong code never tells how close it was";
            EXPECT_EQ(shown.icon, platform::messages::MessageIcon::Exclamation);
        }
    }
}

// After the third message the window closes by itself, so closeAfter is false and the run must
// still not time out.
TEST_F(GuvenlikTest, TheThirdWrongCodeClosesTheWindowAfterItsMessage) {
    NextAnswers answerer;
    GuvenlikWindow window;
    std::vector<std::function<void()>> steps;
    for (const char* entry : {"1", "2", "3"}) {
        steps.push_back([&window, entry] {
            // The text is set directly rather than typed. Each of the three entries still counts
            // as an attempt.
            window.SetText("?LOC:SIFRE", entry);
            window.PressButton("?OK");
        });
    }
    run = tavlo::test::RunWindowScript(window, steps, false);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(answerer.Shown().size(), 3u);
    EXPECT_FALSE(window.Accepted());
    EXPECT_EQ(window.Attempts(), 3);
    EXPECT_EQ(run.response, platform::ui::kResponseCancelled);
}

// Five OK presses on an empty field: none counts, none warns, and the script closes the window at
// the end.
TEST_F(GuvenlikTest, AnEmptyEntryIsNoAttemptAndShowsNothing) {
    NextAnswers answerer;
    GuvenlikWindow window;
    TypeCodes(window, {"", "", "", "", ""}, true);
    EXPECT_TRUE(answerer.Shown().empty());
    EXPECT_EQ(window.Attempts(), 0);
    EXPECT_FALSE(window.Accepted());
}

// The field has focus from the start, masks its text and takes at most 20 characters. Return in it
// tries the code just as OK does.
TEST_F(GuvenlikTest, TheEntryIsMaskedAndEnterInItTriesTheCode) {
    NextAnswers answerer;
    GuvenlikWindow window;
    run = tavlo::test::RunWindowScript(window, {[&] {
                                           auto* field = window.ControlAs<QLineEdit>("?LOC:SIFRE");
                                           EXPECT_EQ(field->echoMode(), QLineEdit::Password);
                                           EXPECT_EQ(field->maxLength(), 20);
                                           EXPECT_EQ(window.Window()->focusWidget(), field);
                                           QTest::keyClicks(field, QString::fromStdString(TodaysCode()));
                                           QTest::keyClick(field, Qt::Key_Return);
                                       }},
                                       false);
    EXPECT_TRUE(window.Accepted());
    EXPECT_TRUE(answerer.Shown().empty());
}

// Tab walks the entry and the two buttons, so the window works from the keyboard alone.
TEST_F(GuvenlikTest, TabMovesBetweenTheControls) {
    GuvenlikWindow window;
    std::vector<std::string> focused;
    tavlo::test::RunWindowScript(window, {[&] {
                                     // Making the window active lets QApplication::focusWidget
                                     // report the focus inside it.
                                     QApplication::setActiveWindow(window.Window());
                                     for (int i = 0; i < 3; ++i) {
                                         ASSERT_NE(QApplication::focusWidget(), nullptr);
                                         focused.push_back(window.UseNameOf(QApplication::focusWidget()));
                                         // Each Tab moves on, so three presses record the field,
                                         // Cancel and OK in that order.
                                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                                     }
                                 }});
    EXPECT_EQ(focused, (std::vector<std::string>{"?LOC:SIFRE", "?CANCEL", "?OK"}));
}

TEST_F(GuvenlikTest, WithoutAPolynomialSettingNoCodeIsAccepted) {
    // With the setting cleared no code can be computed. The single message names the setting
    // instead of showing the wrong-code warning, and the window closes.
    platform::settings::Deployment().accessCodePolynomial.clear();
    NextAnswers answerer;
    GuvenlikWindow window;
    TypeCodes(window, {TodaysCode()});
    EXPECT_FALSE(window.Accepted());
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Şifre Kontrolü");
    EXPECT_NE(answerer.First().text, kWarning) << "the user is told why, not that the code was wrong";
    EXPECT_NE(answerer.First().text.find("AccessCodePolynomial"), std::string::npos) << answerer.First().text;
    EXPECT_FALSE(window.Window()->isVisible()) << "no code can be right: the window closes";
}

} // namespace
