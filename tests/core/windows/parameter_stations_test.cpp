// Two copies of the program on one parameter file: a record another copy changed or removed while this
// copy's form had it open is never overwritten unseen, and what the user typed is never lost.

#include "core/data/globals.h"
#include "core/windows/parameters_window.h"
#include "parameter_windows.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "support/ui_modal_answerer.h"
#include "support/ui_window_script.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>

extern char** environ;

namespace {

using tavlo::test::ModalAnswerer;

const std::string kChangedText =
    "Bu kayıt başka bir terminal tarafından değiştirildi. Şimdi bu değişiklikler gösterilecek. Değişikliklerinizi "
    "geri çağırmak için Ditto Düğmesi (\") veya Ctrl+H tuşlarını kullanabilirsiniz.";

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
            QTest::keyClick(window.Control("?BROWSE:1"), Qt::Key_Return, Qt::ControlModifier);
        }});
    }
};

TEST_F(ParameterStationsTest, ASaveAfterAnotherCopysChangeShowsItAndCtrlHBringsBackWhatWasTyped) {
    ModalAnswerer answerer;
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
    ModalAnswerer answerer;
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

// The other copy works while the delete question is open, after the record was read for it.
TEST_F(ParameterStationsTest, ADeleteOfARecordAnotherCopyChangedOrRemovedDeletesNothingUnseen) {
    struct Case {
        std::vector<std::string> other;
        std::string stored;
        int response;
    };
    const Case cases[] = {{{"change", "Ortak", "ötekinin"}, "ötekinin", 2}, {{"delete", "Ortak"}, "(none)", 1}};
    for (const Case& c : cases) {
        if (StoredValue() == "(none)") {
            Add({"Ortak", "", "", "", "ilk"});
        }
        ModalAnswerer answerer({"&Evet", ""});
        ParametersWindow window;
        int response = 0;
        tavlo::test::RunWindowScript(window, {[&] {
                                                  window.Browse().SelectRow(0);
                                                  WhenWindowShows("Kayıt Silinecek", [&](QWidget&) {
                                                      EXPECT_EQ(OtherStation(c.other), 0);
                                                  });
                                                  QTest::keyClick(window.Control("?BROWSE:1"), Qt::Key_Delete);
                                              },
                                              [&] { response = LastWindowResponse; }});
        ASSERT_EQ(answerer.Shown().size(), 2u) << c.stored;
        EXPECT_EQ(answerer.Shown()[1].title, "Kayıt Silme Hatası");
        EXPECT_EQ(StoredValue(), c.stored);
        EXPECT_EQ(response, c.response);
    }
}

} // namespace
