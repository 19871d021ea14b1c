// The form logic over a real in-memory table: insert, duplicate keys, changes (untouched, and changed by
// another station meanwhile), the history key and the delete question.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "platform/browse/record_form.h"
#include "platform/messages/next_answers.h"
#include "platform/ui/message_box.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

using Strings = std::vector<std::string>;
using platform::messages::Answer;
using platform::messages::NextAnswers;

// Ctrl+H is registered as the history key in Run and pressed on the entry in the change test.
constexpr int kCtrlH = KeyCode(Qt::Key_H, kCtrl);

// One entry is bound to the firm name, next to OK and Cancel buttons. Cancel is tied to
// kResponseCancelled in Run.
WindowSpec FormWindow() {
    WindowSpec spec = SmallWindow();
    spec.controls = {
        {"?NAME", ControlKind::Entry, 5, 5, 100, 12},
        {"?OK", ControlKind::Button, 100, 80, 40, 14, "&Tamam"},
        {"?CANCEL", ControlKind::Button, 150, 80, 40, 14, "&Vazgeç"},
    };
    return spec;
}

// The fixture runs a RecordForm over a firm table that holds "Alfa" and "Beta".
class RecordFormTest : public ::testing::Test {
protected:
    FirmTable firms{{"Alfa", "Beta"}};
    HistoryCopy history;
    RecordingWindow window{FormWindow()};
    RecordForm form;

    // Runs the form for the request; steps run inside its loop, one after the other.
    int Run(int request, std::vector<std::function<void()>> steps) {
        window.Bind("?NAME", &firms.record.FIRMAADI);
        window.AttachButtonAction("?CANCEL", kResponseCancelled);
        window.onSetup = [this, request](RecordingWindow& w) {
            form.Init(w, firms.file, request);
            form.SetOkControl("?OK");
            form.SetFirstField("?NAME");
            form.RegisterHistory(history, kCtrlH);
            form.RegisterHistoryField("?NAME", "FIRMAADI");
            const int prepared = form.PrepareRecord();
            w.Display();
            return prepared;
        };
        const std::size_t count = steps.size();
        const int response = window.RunSteps(std::move(steps), false);
        EXPECT_EQ(window.stepsRun, count);
        EXPECT_TRUE(window.Events("timed out").empty()) << "the window closed by itself";
        return response;
    }
    void Type(const char* text) { window.ControlAs<QLineEdit>("?NAME")->setText(QString::fromUtf8(text)); }
    void Press(const char* button) { window.ControlAs<QPushButton>(button)->click(); }
    // TryFetch by FIR:Key returns 0 when the name is found and leaves that record in the buffer. A
    // miss fails the calling test.
    void Load(const char* name) {
        firms.file.ClearRecord();
        firms.record.FIRMAADI = name;
        ASSERT_EQ(firms.file.TryFetch("FIR:Key"), 0);
    }
    // Reads the whole file in key order, so it shows what is stored, not what the form holds.
    Strings Names() {
        Strings names;
        firms.file.SetOrder("FIR:Key");
        while (firms.file.ReadNext() == 0) {
            names.push_back(firms.record.FIRMAADI);
        }
        return names;
    }
};

// The insert must store "Gama" after "Alfa" and "Beta", and put it first in the history.
TEST_F(RecordFormTest, AnInsertAddsTheRecordAndCompletes) {
    firms.file.ClearRecord();
    const int response = Run(kRequestInsert, {[&] { Type("Gama"); }, [&] { Press("?OK"); }});
    EXPECT_EQ(response, kResponseCompleted);
    EXPECT_EQ(Names(), (Strings{"Alfa", "Beta", "Gama"}));
    EXPECT_EQ(history.values.at(0), "Gama") << "the saved record is the history now";
}

// "alfa" counts as a duplicate of "Alfa" under FIR:Key. The file layer's message goes through
// PresentMessage to the answerer. The form must still be running afterwards, and only Cancel ends
// it, leaving the file unchanged.
TEST_F(RecordFormTest, ADuplicateInsertShowsTheKeyAndTheFormStaysOpen) {
    firms.file.ClearRecord();
    firms.errors.SetPresenter(&PresentMessage); // the file layer's messages as the program shows them
    NextAnswers answerer;
    const int response = Run(kRequestInsert, {[&] { Type("alfa"); }, [&] { Press("?OK"); },
                                              [&] {
                                                  EXPECT_TRUE(window.Running());
                                                  Press("?CANCEL");
                                              }});
    EXPECT_EQ(response, kResponseCancelled);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Tekrarlanan Kayıt Hatası");
    EXPECT_EQ(answerer.First().text, "Bu kayıt sıralamada tekrar eden kayıt oluşturuyor: FIR:Key");
    EXPECT_EQ(Names(), (Strings{"Alfa", "Beta"}));
}

// Another station sets SIRANO to 77 before the form opens. OK on an unedited record writes
// nothing, so there is no clash message and the 77 stays.
TEST_F(RecordFormTest, AnUntouchedChangeWritesNothing) {
    Load("Alfa");
    FirmStation other(firms);
    other.record.FIRMAADI = "Alfa";
    ASSERT_EQ(other.file.TryFetch("FIR:Key"), 0);
    other.record.SIRANO = 77;
    ASSERT_EQ(other.file.TryPut(), 0);
    NextAnswers answerer;
    EXPECT_EQ(Run(kRequestChange, {[&] { Press("?OK"); }}), kResponseCompleted);
    EXPECT_TRUE(answerer.Shown().empty()) << "nothing was written, so nothing clashed";
    Load("Alfa");
    EXPECT_EQ(firms.record.SIRANO, 77) << "the other station's change stays";
}

// Inside the form, another station writes SIRANO 9 while "Alfa Ltd" is typed. OK shows one clash
// message and reloads the stored "Alfa". Ctrl+H brings the typed text back, and a second OK writes
// it onto the other station's version.
TEST_F(RecordFormTest, AChangeMadeElsewhereIsShownAndTheHistoryKeyBringsTheTypedValueBack) {
    Load("Alfa");
    FirmStation other(firms);
    NextAnswers answerer;
    const int response =
        Run(kRequestChange, {
                                [&] {
                                    other.record.FIRMAADI = "Alfa";
                                    ASSERT_EQ(other.file.TryFetch("FIR:Key"), 0);
                                    other.record.SIRANO = 9;
                                    ASSERT_EQ(other.file.TryPut(), 0);
                                    Type("Alfa Ltd");
                                },
                                [&] { Press("?OK"); },
                                [&] {
                                    EXPECT_EQ(window.Text("?NAME"), "Alfa") << "as stored now";
                                    QTest::keyClick(window.Control("?NAME"), Qt::Key_H, Qt::ControlModifier);
                                },
                                [&] {
                                    EXPECT_EQ(window.Text("?NAME"), "Alfa Ltd");
                                    Press("?OK");
                                },
                            });
    EXPECT_EQ(response, kResponseCompleted);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Kayıt Hatası");
    EXPECT_NE(answerer.First().text.find("başka bir terminal tarafından değiştirildi"), std::string::npos);
    EXPECT_EQ(Names(), (Strings{"Alfa Ltd", "Beta"}));
    Load("Alfa Ltd");
    EXPECT_EQ(firms.record.SIRANO, 9) << "the write went onto the record as the other station left it";
}

// Each case builds a fresh window and form, so no state carries from the No case into the Yes
// case. PrepareRecord asks the question during setup. The window never opens: No cancels and keeps
// both firms, while Yes completes and removes "Alfa".
TEST_F(RecordFormTest, ADeleteAsksFirstAndTheWindowNeverShows) {
    struct Case {
        Answer answer;
        const char* caption;
        int response;
        Strings names;
    };
    for (const Case& c : {Case{Answer::No, "&Hayır", kResponseCancelled, {"Alfa", "Beta"}},
                          Case{Answer::Yes, "&Evet", kResponseCompleted, {"Beta"}}}) {
        RecordingWindow deleteWindow(FormWindow());
        RecordForm deleter;
        Load("Alfa");
        deleteWindow.onSetup = [&](RecordingWindow& w) {
            deleter.Init(w, firms.file, kRequestDelete);
            return deleter.PrepareRecord();
        };
        NextAnswers answerer({c.answer});
        EXPECT_EQ(deleteWindow.Execute(), c.response) << c.caption;
        EXPECT_FALSE(deleteWindow.Opened()) << c.caption;
        ASSERT_EQ(answerer.Shown().size(), 1u);
        EXPECT_EQ(answerer.First().title, "Kayıt Silinecek");
        EXPECT_EQ(answerer.First().text, "Seçili kaydı silmek istediğinize emin misiniz?");
        EXPECT_EQ(answerer.First().buttons, (Strings{"&Evet", "&Hayır"}));
        EXPECT_EQ(Names(), c.names) << c.caption;
    }
}

} // namespace
} // namespace ui_test
