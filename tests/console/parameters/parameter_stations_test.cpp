// Two copies of the program on one parameter file: a record another copy changed or removed while this
// copy's form had it open is never overwritten unseen, and what the user typed is never lost.

#include "console/parameters/parameters_window.h"
#include "core/data/globals.h"
#include "parameter_windows.h"
#include "platform/messages/next_answers.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "support/ui_window_script.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <optional>

extern char** environ;

namespace {

using platform::messages::Answer;
using platform::messages::NextAnswers;

const std::string kChangedText =
    "Bu kayıt başka bir terminal tarafından değiştirildi. Şimdi bu değişiklikler gösterilecek. Değişikliklerinizi "
    "geri çağırmak için Ditto Düğmesi (\") veya Ctrl+H tuşlarını kullanabilirsiniz.";

const std::string kDeletedText = "Bu kayıt başka bir terminal tarafından zaten silindi.";
const std::string kChangedBeforeDeleteText =
    "Bu kayıt başka bir terminal tarafından değiştirildi ve silinmedi. Kaydın şimdiki hâli listede gösterilecek.";

class ParameterStationsTest : public ParameterWindowsTest {
protected:
    void SetUp() override {
        ParameterWindowsTest::SetUp();
        NextWindowRequest = 0;
        const std::string deployment = (Root() / "deployment.ini").string();
        std::ofstream(deployment) << "[Deployment]\nOwnerName=" << platform::settings::Deployment().ownerName << "\n";
        ::chmod(deployment.c_str(), 0600);
        ::setenv(platform::settings::kDeploymentEnvironment, deployment.c_str(), 1);
        Add({"Ortak", "", "", "", "ilk"});
    }
    void TearDown() override {
        ::unsetenv(platform::settings::kDeploymentEnvironment);
        ParameterWindowsTest::TearDown();
    }
    // The other copy's work, run to its end: 0 when it did it.
    static int OtherStation(std::vector<std::string> arguments) {
        std::vector<std::string> all = {TAVLO_PARAMETER_STATION, Glo.ParametreFile};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            return -1;
        }
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string StoredValue() const {
        for (const auto& stored : Stored()) {
            if (stored.name == "Ortak") {
                return stored.value;
            }
        }
        return "(none)";
    }
    // Opens the form on "Ortak" (the first row) for a change, types a value, and lets the other copy do its
    // work before OK is pressed; then runs after on the form still open. While the form is open the test
    // reads nothing through this copy's file manager, whose record the form is working on.
    void ChangeWhileOtherWorks(const std::vector<std::string>& other, std::function<void(QWidget&)> after) {
        ParametersWindow window;
        tavlo::test::RunWindowScript(window, {[&] {
                                         window.Browse().SelectRow(0);
                                         WhenWindowShows("Parametre Değiştiriliyor", [&](QWidget& form) {
                                             ControlOf<QPlainTextEdit>(form, "?PRM:DEGER")->setPlainText("benim");
                                             EXPECT_EQ(OtherStation(other), 0);
                                             ControlOf<QPushButton>(form, "?OK")->click();
                                             QTimer::singleShot(300, &form, [&form, after] { after(form); });
                                         });
                                         QTest::keyClick(window.Control("?BROWSE:1"), Qt::Key_Return,
                                                         Qt::ControlModifier);
                                     }});
    }
};

TEST_F(ParameterStationsTest, ASaveAfterAnotherCopysChangeShowsItAndCtrlHBringsBackWhatWasTyped) {
    NextAnswers answerer;
    std::string shownAfter;
    std::string broughtBack;
    ChangeWhileOtherWorks({"change", "Ortak", "ötekinin"}, [&](QWidget& form) {
        auto* value = ControlOf<QPlainTextEdit>(form, "?PRM:DEGER");
        shownAfter = value->toPlainText().toStdString();
        value->setFocus();
        QTest::keyClick(value, Qt::Key_H, Qt::ControlModifier);
        QTimer::singleShot(50, &form, [&form, value, &broughtBack] {
            broughtBack = value->toPlainText().toStdString();
            ControlOf<QPushButton>(form, "?OK")->click(); // now the user has seen the other change
        });
    });
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Kayıt Hatası");
    EXPECT_EQ(answerer.First().text, kChangedText);
    EXPECT_EQ(shownAfter, "ötekinin") << "the form shows the record as stored now";
    EXPECT_EQ(broughtBack, "benim");
    EXPECT_EQ(StoredValue(), "benim");
}

TEST_F(ParameterStationsTest, ASaveAfterAnotherCopyRemovedTheRecordAddsItAgain) {
    NextAnswers answerer;
    std::string storedMeanwhile;
    ChangeWhileOtherWorks({"delete", "Ortak"}, [&](QWidget& form) {
        storedMeanwhile = ControlOf<QPlainTextEdit>(form, "?PRM:DEGER")->toPlainText().toStdString();
        ControlOf<QPushButton>(form, "?OK")->click();
    });
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Kayıt Hatası");
    EXPECT_NE(answerer.First().text.find("silindi"), std::string::npos);
    EXPECT_EQ(storedMeanwhile, "benim") << "the form keeps what was typed";
    EXPECT_EQ(StoredValue(), "benim") << "what the user typed is not lost";
    EXPECT_EQ(Stored().size(), 2u);
}

// The other copy works while the delete question is open, after the record was read for it, and has
// finished before the question is answered.
TEST_F(ParameterStationsTest, ADeleteOfARecordAnotherCopyChangedOrRemovedDeletesNothingUnseen) {
    struct Case {
        std::vector<std::string> other;
        std::string stored;
        std::string text;
        int response;
    };
    const Case cases[] = {{{"change", "Ortak", "ötekinin"}, "ötekinin", kChangedBeforeDeleteText, 2},
                          {{"delete", "Ortak"}, "(none)", kDeletedText, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.front());
        if (StoredValue() == "(none)") {
            Add({"Ortak", "", "", "", "ilk"});
        }
        NextAnswers answerer({Answer::Yes, std::nullopt});
        int otherStation = -1;
        answerer.OnShown([&](const platform::messages::ShownMessage& shown) {
            if (shown.title == "Kayıt Silinecek") {
                otherStation = OtherStation(c.other);
            }
        });
        ParametersWindow window;
        int response = 0;
        tavlo::test::RunWindowScript(window, {[&] {
                                                  window.Browse().SelectRow(0);
                                                  QTest::keyClick(window.Control("?BROWSE:1"), Qt::Key_Delete);
                                              },
                                              [&] { response = LastWindowResponse; }});
        EXPECT_EQ(otherStation, 0);
        ASSERT_EQ(answerer.Shown().size(), 2u);
        EXPECT_EQ(answerer.Shown()[1].title, "Kayıt Silme Hatası");
        EXPECT_EQ(answerer.Shown()[1].text, c.text);
        EXPECT_EQ(StoredValue(), c.stored);
        EXPECT_EQ(response, c.response);
    }
}

// The other copy works on "Ortak", the first row, while the row below it is highlighted; the user then goes
// up onto the row "Ortak", which the list read before, and presses a key of the form. The list's own
// current record is the highlighted one: nothing may reach it or any other record but the row's own.
TEST_F(ParameterStationsTest, AStaleRowRunsNoFormOnAnotherRecord) {
    struct Case {
        const char* what;
        std::vector<std::string> other;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string title; // of the message; empty: none, the form runs on the record as stored now
        std::string text;
        bool listedAfter; // the row "Ortak" is in the list afterwards
    };
    const Case cases[] = {
        {"delete of a deleted row", {"delete", "Ortak"}, Qt::Key_Delete, {}, "Kayıt Silme Hatası", kDeletedText, false},
        {"change of a deleted row",
         {"delete", "Ortak"},
         Qt::Key_Return,
         Qt::ControlModifier,
         "Kayıt Hatası",
         kDeletedText,
         false},
        {"view of a deleted row",
         {"delete", "Ortak"},
         Qt::Key_Return,
         Qt::ShiftModifier,
         "Kayıt Hatası",
         kDeletedText,
         false},
        {"delete of a changed row",
         {"change", "Ortak", "ötekinin"},
         Qt::Key_Delete,
         {},
         "Kayıt Silme Hatası",
         kChangedBeforeDeleteText,
         true},
        {"change of a changed row", {"change", "Ortak", "ötekinin"}, Qt::Key_Return, Qt::ControlModifier, "", "", true},
    };
    Add({"Sonraki", "", "", "", "sonraki"});
    {
        ParametersWindow first; // its first opening adds the names the program asks for
        tavlo::test::RunWindowScript(first, {[] {}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (StoredValue() == "(none)") {
            Add({"Ortak", "", "", "", "ilk"});
        } else if (StoredValue() != "ilk") {
            ASSERT_EQ(OtherStation({"change", "Ortak", "ilk"}), 0);
        }
        auto others = [this] {
            std::vector<StoredParameter> rest;
            for (const StoredParameter& stored : Stored()) {
                if (stored.name != "Ortak") {
                    rest.push_back(stored);
                }
            }
            return rest;
        };
        const std::vector<StoredParameter> othersBefore = others();
        ASSERT_GE(othersBefore.size(), 2u);
        NextAnswers answerer({Answer::Yes}); // a delete question that wrongly shows is answered Yes
        std::optional<std::string> formShowed;
        QTimer formWatch; // a form that should not show may; it is then saved as a user would
        QObject::connect(&formWatch, &QTimer::timeout, [&formShowed, &formWatch] {
            for (QWidget* form : QApplication::topLevelWidgets()) {
                const QString title = form->windowTitle();
                if (form->isVisible() && (title == "Parametre Değiştiriliyor" || title == "Parametre İzleniyor")) {
                    formWatch.stop();
                    auto* value = ControlOf<QPlainTextEdit>(*form, "?PRM:DEGER");
                    formShowed = value->toPlainText().toStdString();
                    value->setPlainText("benim");
                    ControlOf<QPushButton>(*form, "?OK")->click();
                    return;
                }
            }
        });
        formWatch.start(10);
        ParametersWindow window;
        std::vector<std::string> names;
        tavlo::test::RunWindowScript(window, {[&] {
                                                  window.Browse().SelectRow(1);
                                                  EXPECT_EQ(OtherStation(c.other), 0);
                                                  QTest::keyClick(window.Control("?BROWSE:1"), Qt::Key_Up);
                                                  QTest::keyClick(window.Control("?BROWSE:1"), c.key, c.modifiers);
                                              },
                                              [&] {
                                                  for (const auto& row : window.Browse().List()->Rows()) {
                                                      names.push_back(row.cells.at(0));
                                                  }
                                              }});
        EXPECT_EQ(others(), othersBefore) << "no record but the row's own was touched";
        EXPECT_EQ(std::count(names.begin(), names.end(), "Ortak"), c.listedAfter ? 1 : 0) << "the list is read again";
        if (c.title.empty()) {
            EXPECT_TRUE(answerer.Shown().empty());
            EXPECT_EQ(formShowed.value_or("(no form)"), "ötekinin") << "the form shows the record as stored now";
            EXPECT_EQ(StoredValue(), "benim") << "the save reaches the row's own record";
        } else {
            ASSERT_EQ(answerer.Shown().size(), 1u);
            EXPECT_EQ(answerer.Shown()[0].title, c.title);
            EXPECT_EQ(answerer.Shown()[0].text, c.text);
            EXPECT_FALSE(formShowed.has_value()) << "a form opened on " << *formShowed;
        }
    }
}

} // namespace
