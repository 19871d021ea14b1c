// The parameter list and its form on a real encrypted parameter file: the rows in key order, the type-ahead,
// the header sort, each request of the form, the access gate and the zoom kept in the settings file.

#include "console/parameters/parameters_window.h"
#include "console/parameters/short_date.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "parameter_windows.h"
#include "platform/clock/clock.h"
#include "platform/messages/next_answers.h"
#include "platform/settings/ini_file.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/keys.h"
#include "support/ui_pointer.h"
#include "support/ui_window_script.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <optional>

namespace {

using platform::messages::Answer;
using platform::messages::NextAnswers;
using platform::ui::Event;
using platform::ui::EventKind;

class ParametersTest : public ParameterWindowsTest {
protected:
    void SetUp() override {
        ParameterWindowsTest::SetUp();
        // Resets the global request a window opens with, so a value set by one test is not passed
        // to the windows of the next.
        NextWindowRequest = 0;
    }
    // The list's rows as name / value, in the order shown.
    static std::vector<std::string> Names(ParametersWindow& window) {
        std::vector<std::string> names;
        // Only the rows the list holds at the moment; in a long file that is the visible page,
        // which the scroll test relies on for its top and last rows.
        for (const auto& row : window.Browse().List()->Rows()) {
            names.push_back(row.cells.at(0));
        }
        return names;
    }
    static std::string Selected(ParametersWindow& window) {
        // The name comes from the highlighted row's queue entry, not from the cell text, so a cut
        // column does not change it.
        return window.Browse().QueueValue(window.Browse().Selected(), "PRM:PARAMETRE");
    }
    static void Key(ParametersWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // Keys go to the list control itself, where the window's key handling sees them.
        QTest::keyClick(window.Control("?BROWSE:1"), key, modifiers);
    }
    // Fills the form's fields that are given and presses its OK button.
    static void FillAndSave(QWidget& form, const StoredParameter& values) {
        // Line entries are tried before multi-line fields; a control found as neither is skipped
        // silently.
        auto set = [&form](const char* control, const std::string& text) {
            if (auto* entry = ControlOf<QLineEdit>(form, control)) {
                entry->setText(QString::fromStdString(text));
            } else if (auto* field = ControlOf<QPlainTextEdit>(form, control)) {
                field->setPlainText(QString::fromStdString(text));
            }
        };
        set("?PRM:PARAMETRE", values.name);
        set("?PRM:USERNAME", values.user);
        set("?PRM:DEGER", values.value);
        ControlOf<QPushButton>(form, "?OK")->click();
    }
};

TEST_F(ParametersTest, RowsStandInKeyOrderAndTheColumnsShowTheirPart) {
    const std::string longName(50, 'S');
    const std::string longValue = std::string(300, 'd') + "ğüşiöç";
    Add({"Ozel", "", "ali", "", "2"});
    Add({"Ozel", "", "", "Açıklama", "1"});
    // Starting with 'S', this row sorts after the gate's 'ParametreGuvenligi' and is last, which
    // rows.back() relies on.
    Add({longName, "", "", "", longValue});
    // 'PC1' as computer does not move this row: the name leads the key, so 'Arsiv' comes first.
    Add({"Arsiv", "PC1", "", "", "x"});
    ParametersWindow window;
    std::vector<std::string> names;
    tavlo::test::RunWindowScript(window, {[&] {
                                     names = Names(window);
                                     const auto& rows = window.Browse().List()->Rows();
                                     EXPECT_EQ(rows.back().cells.at(0), longName);
                                     // The 300-character value shows cut to its first 255
                                     // characters, so none of the Turkish letters at its end
                                     // appears.
                                     EXPECT_EQ(rows.back().cells.at(2), std::string(255, 'd'));
                                     EXPECT_EQ(window.Browse().List()->HeaderText(2), "Açıklama");
                                     EXPECT_EQ(window.Caption(), "Parametreler Listesi");
                                     // All four request buttons are on for a list opened with no
                                     // request set.
                                     for (const char* button : {"?VIEW:3", "?INSERT:4", "?CHANGE:4", "?DELETE:4"}) {
                                         EXPECT_TRUE(window.IsEnabled(button)) << button;
                                     }
                                 }});
    // The access gate looked its parameter up and so made it; the empty filter comes before "ali".
    EXPECT_EQ(names, (std::vector<std::string>{"Arsiv", "Ozel", "Ozel", "ParametreGuvenligi", longName}));
}

TEST_F(ParametersTest, TypedCharactersFindARowAndBackspaceTakesOneBack) {
    for (const char* name : {"Alfa", "Oyun", "Ozan", "Ozel", "Ozgur", "Zeta"}) {
        Add({name, "", "", "", ""});
    }
    ParametersWindow window;
    std::vector<std::string> selected;
    tavlo::test::RunWindowScript(window,
                                 {
                                     [&] { QTest::keyClicks(window.Control("?BROWSE:1"), "Ozel"); },
                                     [&] {
                                         selected.push_back(Selected(window));
                                         Key(window, Qt::Key_Backspace);
                                         Key(window, Qt::Key_Backspace);
                                     },
                                     [&] {
                                         selected.push_back(Selected(window)); // at or after "Oz": "Ozan" comes first
                                         // "Ozg" then finds "Ozgur", showing that the search kept
                                         // "Oz" and did not start over.
                                         QTest::keyClicks(window.Control("?BROWSE:1"), "g");
                                     },
                                     [&] { selected.push_back(Selected(window)); },
                                 });
    EXPECT_EQ(selected, (std::vector<std::string>{"Ozel", "Ozan", "Ozgur"}));
}

TEST_F(ParametersTest, HeaderClicksSortByAColumnAndShiftBringsTheKeyOrderBack) {
    // Values 3, 1, 2 give the value order B, C, A, which differs from the key order, so a sort
    // that did nothing would show.
    Add({"A", "", "", "", "3"});
    Add({"B", "", "", "", "1"});
    Add({"C", "", "", "", "2"});
    ParametersWindow window;
    // Posts a header event on column 3, the value column, with the given modifiers, instead of
    // clicking the header with the mouse.
    auto click = [&](int modifiers) { window.Post(Event{EventKind::HeaderClick, "?BROWSE:1", modifiers, {}, 3}); };
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> orders;
    auto note = [&] {
        headers.push_back(window.Browse().List()->HeaderText(3));
        orders.push_back(Names(window));
    };
    tavlo::test::RunWindowScript(window, {
                                             [&] { click(0); },
                                             [&] {
                                                 note();
                                                 click(0);
                                             },
                                             [&] {
                                                 note();
                                                 click(platform::ui::kShift);
                                             },
                                             [&] { note(); },
                                         });
    EXPECT_EQ(headers, (std::vector<std::string>{"Değer[+]", "Değer[-]", "Değer"}));
    // On an ascending value the gate's record sorts first, before "1"; the second click turns the
    // order round and the header mark to [-].
    EXPECT_EQ(orders[0], (std::vector<std::string>{"ParametreGuvenligi", "B", "C", "A"}));
    EXPECT_EQ(orders[1], (std::vector<std::string>{"A", "C", "B", "ParametreGuvenligi"}));
    EXPECT_EQ(orders[2], (std::vector<std::string>{"A", "B", "C", "ParametreGuvenligi"}));
}

TEST_F(ParametersTest, InsertAddsTheRecordAndTheListHighlightsIt) {
    ParametersWindow window;
    std::string title;
    std::string highlighted;
    tavlo::test::RunWindowScript(
        window, {
                    [&] {
                        // Registered before the key, since Insert opens the form modally and the
                        // key press returns only after it closes.
                        WhenWindowShows("Parametre Ekleniyor", [&](QWidget& form) {
                            title = form.windowTitle().toStdString();
                            FillAndSave(form, {"Yeni Şükrü", "", "", "", "çok satırlı\tdeğer\nikinci satır"});
                        });
                        Key(window, Qt::Key_Insert);
                    },
                    [&] { highlighted = Selected(window); },
                });
    EXPECT_EQ(title, "Parametre Ekleniyor");
    EXPECT_EQ(highlighted, "Yeni Şükrü");
    // Two records: the gate's and the new one, which sorts after 'ParametreGuvenligi' and so is
    // index 1.
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].value, "çok satırlı\tdeğer\nikinci satır") << "tabs and line breaks stay";
}

TEST_F(ParametersTest, AnInsertThatRepeatsTheKeyIsRefusedAndTheFormStaysOpen) {
    Add({"Tekrar", "", "", "", "eski"});
    ParametersWindow window;
    // Created before the window, so it records the refusal shown while OK is handled.
    NextAnswers answerer;
    bool stayed = false;
    tavlo::test::RunWindowScript(window, {
                                             [&] {
                                                 WhenWindowShows("Parametre Ekleniyor", [&](QWidget& form) {
                                                     FillAndSave(form, {"Tekrar", "", "", "", "yeni"});
                                                     // The refusal was shown while OK was handled; the form is still
                                                     // there.
                                                     QTimer::singleShot(200, &form, [&] {
                                                         stayed = form.isVisible();
                                                         ControlOf<QPushButton>(form, "?CANCEL")->click();
                                                     });
                                                 });
                                                 window.PressButton("?INSERT:4");
                                             },
                                         });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Tekrarlanan Kayıt Hatası");
    EXPECT_EQ(answerer.First().text, "Bu kayıt sıralamada tekrar eden kayıt oluşturuyor: PRM:TABLELINK");
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    // The old value stays, because the refused insert wrote nothing.
    EXPECT_EQ(stored[1].value, "eski");
}

TEST_F(ParametersTest, TheSameNameWithAnotherUserIsASecondRow) {
    Add({"Kisi", "", "", "", "herkes"});
    ParametersWindow window;
    tavlo::test::RunWindowScript(window, {[&] {
                                     WhenWindowShows("Parametre Ekleniyor", [&](QWidget& form) {
                                         FillAndSave(form, {"Kisi", "", "ayse", "", "yalnız ayşe"});
                                     });
                                     window.PressButton("?INSERT:4");
                                 }});
    const auto stored = Stored();
    // Three records: the two 'Kisi' rows, which differ only in user and sort before the gate's,
    // and then the gate's.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].user, "");
    // The row with the empty user sorts before "ayse".
    EXPECT_EQ(stored[1].user, "ayse");
}

// Each request through the list's keys, and what the form answers the list.
TEST_F(ParametersTest, ChangeDeleteAndViewAnswerTheListAsTheirFormEnded) {
    struct Case {
        const char* title;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* formTitle; // empty: the form never shows
        // Fed to NextAnswers in order, to answer the delete confirmation; the form cases give
        // none.
        std::vector<std::optional<Answer>> answers;
        std::function<void(QWidget&)> act;
        int response;
        std::vector<std::string> names;
        std::string value;
    };
    auto ok = [](QWidget& form) { ControlOf<QPushButton>(form, "?OK")->click(); };
    auto newValue = [](QWidget& form) {
        // Replaces the stored "eski\r\nsatır", so a saved change shows in the file.
        ControlOf<QPlainTextEdit>(form, "?PRM:DEGER")->setPlainText("yeni");
        ControlOf<QPushButton>(form, "?OK")->click();
    };
    auto cancelTyped = [](QWidget& form) {
        // Text typed here must not be saved, because Cancel ends the form.
        ControlOf<QPlainTextEdit>(form, "?PRM:DEGER")->setPlainText("vazgeçilen");
        ControlOf<QPushButton>(form, "?CANCEL")->click();
    };
    auto viewed = [](QWidget& form) {
        // In a view, every edit is read-only and both calendar buttons are off; leaving with OK
        // still answers 2.
        EXPECT_TRUE(ControlOf<QLineEdit>(form, "?PRM:PARAMETRE")->isReadOnly());
        EXPECT_TRUE(ControlOf<QPlainTextEdit>(form, "?PRM:DEGER")->isReadOnly());
        EXPECT_FALSE(ControlOf<QPushButton>(form, "?CALENDAR")->isEnabled());
        EXPECT_FALSE(ControlOf<QPushButton>(form, "?CALENDAR:2")->isEnabled());
        ControlOf<QPushButton>(form, "?OK")->click();
    };
    const std::vector<std::string> both = {"Bir", "ParametreGuvenligi"};
    // A change saved with OK answers 1 even when nothing changed; Cancel, a view and a refused
    // delete answer 2. An unchanged save keeps the value's \r\n.
    const std::vector<Case> cases = {
        {"change, nothing touched",
         Qt::Key_Return,
         Qt::ControlModifier,
         "Parametre Değiştiriliyor",
         {},
         ok,
         1,
         both,
         "eski\r\nsatır"},
        {"change", Qt::Key_Return, Qt::ControlModifier, "Parametre Değiştiriliyor", {}, newValue, 1, both, "yeni"},
        {"change cancelled",
         Qt::Key_Return,
         Qt::ControlModifier,
         "Parametre Değiştiriliyor",
         {},
         cancelTyped,
         2,
         both,
         "eski\r\nsatır"},
        {"view", Qt::Key_Return, Qt::ShiftModifier, "Parametre İzleniyor", {}, viewed, 2, both, "eski\r\nsatır"},
        {"delete, No", Qt::Key_Delete, {}, "", {Answer::No}, {}, 2, both, "eski\r\nsatır"},
        {"delete, Yes", Qt::Key_Delete, {}, "", {Answer::Yes}, {}, 1, {"ParametreGuvenligi"}, ""},
    };
    // Empties the file before each case by fetching each stored name with computer and user
    // cleared and deleting it; that reaches every record here, since none has a computer or user.
    for (const Case& c : cases) {
        for (const auto& stored : Stored()) {
            ASSERT_EQ(Access_Parametreler->OpenFile(), 0);
            ParametrelerRecord().PARAMETRE = stored.name;
            ParametrelerRecord().COMPUTERNAME.clear();
            ParametrelerRecord().USERNAME.clear();
            if (Access_Parametreler->TryFetch("PRM:TABLELINK") == 0) {
                Access_Parametreler->DeleteRecord();
            }
            Access_Parametreler->CloseFile();
        }
        // The gate's record is not added back; opening the window makes it again, as the names in
        // the table expect.
        Add({"Bir", "", "", "", "eski\r\nsatır"});
        NextAnswers answerer(c.answers);
        ParametersWindow window;
        std::string shownTitle;
        int response = 0;
        tavlo::test::RunWindowScript(window, {[&] {
                                                  // Row 0 is 'Bir', which sorts before
                                                  // 'ParametreGuvenligi'.
                                                  window.Browse().SelectRow(0);
                                                  // Only the delete cases leave act empty: they show a
                                                  // message and no form, so no window is awaited.
                                                  if (c.act) {
                                                      WhenWindowShows(c.formTitle, [&](QWidget& form) {
                                                          shownTitle = form.windowTitle().toStdString();
                                                          c.act(form);
                                                      });
                                                  }
                                                  Key(window, c.key, c.modifiers);
                                              },
                                              [&] { response = LastWindowResponse; }});
        EXPECT_EQ(response, c.response) << c.title;
        if (c.act) {
            EXPECT_EQ(shownTitle, c.formTitle) << c.title;
        } else {
            ASSERT_EQ(answerer.Shown().size(), 1u) << c.title;
            EXPECT_EQ(answerer.First().title, "Kayıt Silinecek");
            EXPECT_EQ(answerer.First().text, "Seçili kaydı silmek istediğinize emin misiniz?");
        }
        std::vector<std::string> names;
        std::string value;
        for (const auto& stored : Stored()) {
            names.push_back(stored.name);
            // Keeps 'Bir''s value, or an empty string once 'Bir' was deleted.
            value = stored.name == "Bir" ? stored.value : value;
        }
        EXPECT_EQ(names, c.names) << c.title;
        EXPECT_EQ(value, c.value) << c.title;
    }
}

TEST_F(ParametersTest, CtrlHBringsBackWhatTheLastSavedFormHeld) {
    ParametersWindow window;
    std::string brought;
    tavlo::test::RunWindowScript(window, {
                                             [&] {
                                                 WhenWindowShows("Parametre Ekleniyor", [&](QWidget& form) {
                                                     // This first saved form is what Ctrl+H later brings
                                                     // back.
                                                     FillAndSave(form, {"İlk", "", "", "", "1"});
                                                 });
                                                 window.PressButton("?INSERT:4");
                                             },
                                             [&] {
                                                 WhenWindowShows("Parametre Ekleniyor", [&](QWidget& form) {
                                                     auto* value = ControlOf<QPlainTextEdit>(form, "?PRM:DEGER");
                                                     value->setFocus();
                                                     QTest::keyClick(value, Qt::Key_H, Qt::ControlModifier);
                                                     // The 50 ms wait lets the key's effect reach the
                                                     // field before it is read; Cancel then keeps the
                                                     // second form from saving.
                                                     QTimer::singleShot(50, &form, [&form, value, &brought] {
                                                         brought = value->toPlainText().toStdString();
                                                         ControlOf<QPushButton>(form, "?CANCEL")->click();
                                                     });
                                                 });
                                                 window.PressButton("?INSERT:4");
                                             },
                                         });
    EXPECT_EQ(brought, "1");
    // Two records, 'İlk' and the gate's: the cancelled second form added nothing.
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(ParametersTest, DatesAreTypedInTheRegionalFormAndAWrongOneIsRefused) {
    Add({"Tarihli", "", "", "", ""});
    const std::int32_t day = platform::clock::DayNumber(2026, 3, 9);
    NextAnswers answerer;
    ParametersWindow window;
    tavlo::test::RunWindowScript(
        window, {[&] {
            window.Browse().SelectRow(1); // "ParametreGuvenligi" stands first
            WhenWindowShows("Parametre Değiştiriliyor", [&](QWidget& form) {
                // This text is no date at all; OK must show one 'Tarih Hatası' message that names
                // it and must leave the form open.
                ControlOf<QLineEdit>(form, "?PRM:BASLANGIC")->setText("31.31.2026x");
                ControlOf<QPushButton>(form, "?OK")->click();
                // 200 ms later the same form takes the day in ShortDateText's regional form and an
                // empty end date.
                QTimer::singleShot(200, &form, [&form, day] {
                    ControlOf<QLineEdit>(form, "?PRM:BASLANGIC")->setText(QString::fromStdString(ShortDateText(day)));
                    ControlOf<QLineEdit>(form, "?PRM:BITIS")->setText("");
                    ControlOf<QPushButton>(form, "?OK")->click();
                });
            });
            Key(window, Qt::Key_Return, Qt::ControlModifier);
        }});
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Tarih Hatası");
    EXPECT_NE(answerer.First().text.find("31.31.2026"), std::string::npos);
    // 'Tarihli' sorts after 'ParametreGuvenligi', so it is index 1; the empty end date is stored
    // as 0.
    EXPECT_EQ(Stored()[1].start, day);
    EXPECT_EQ(Stored()[1].end, 0);
}

TEST_F(ParametersTest, TheGateAsksForTodaysCodeAndARefusalKeepsTheListShut) {
    // With this parameter at "1", Parameters() asks for the code before the list opens.
    Add({"ParametreGuvenligi", "", "", "", "1"});
    struct Case {
        bool typeCode;
        bool listShown;
        int response;
    };
    // Cancel gives no list and answers 2; today's code lets the list open, and closing it answers
    // 1.
    for (const Case& c : {Case{false, false, 2}, Case{true, true, 1}}) {
        bool listShown = false;
        WhenWindowShows("Güvenlik Kontrolü", [&](QWidget& gate) {
            if (c.typeCode) {
                // TodaysCode divides by the same polynomial that SetUp put in the deployment
                // settings.
                ControlOf<QLineEdit>(gate, "?LOC:SIFRE")->setText(QString::fromStdString(TodaysCode()));
                // Registered before OK, since the list opens modally once the code is accepted.
                WhenWindowShows("Parametreler Listesi", [&](QWidget& list) {
                    listShown = true;
                    ControlOf<QPushButton>(list, "?CLOSE")->click();
                });
                ControlOf<QPushButton>(gate, "?OK")->click();
            } else {
                ControlOf<QPushButton>(gate, "?CANCEL")->click();
            }
        });
        // WhenWindowShows was registered before this call, because Parameters() blocks in the gate
        // window until it closes.
        Parameters();
        EXPECT_EQ(listShown, c.listShown);
        EXPECT_EQ(LastWindowResponse, c.response);
    }
}

TEST_F(ParametersTest, TheListZoomIsKeptAndAWindowThatNeverOpenedLeavesItAlone) {
    {
        ParametersWindow window;
        // Once this block ends and the window is gone, the three steps are in tavlo.INI under the
        // section 'Parameters'.
        tavlo::test::RunWindowScript(window, {[&] { window.Zoom().ZoomSteps(3); }});
    }
    EXPECT_EQ(platform::settings::ReadIniValue("Parameters", "sz::Browse:1_Zoom", "", "tavlo.INI"), "3");
    {
        ParametersWindow window;
        int steps = 0;
        // A new window reads the stored level back.
        tavlo::test::RunWindowScript(window, {[&] { steps = window.Zoom().GetSteps(); }});
        EXPECT_EQ(steps, 3);
    }
    // The gate's parameter gets a value; a refused gate keeps the list, and its zoom, from opening.
    ASSERT_EQ(Access_Parametreler->OpenFile(), 0);
    // The cleared buffer has an empty computer and user, matching the gate's record for the fetch
    // by key.
    ParametrelerRecord() = Parametreler{};
    ParametrelerRecord().PARAMETRE = "ParametreGuvenligi";
    // The record exists already, because the two openings above made it.
    ASSERT_EQ(Access_Parametreler->TryFetch("PRM:TABLELINK"), 0);
    ParametrelerRecord().DEGER = "1";
    ASSERT_EQ(Access_Parametreler->TryPut(), 0);
    Access_Parametreler->CloseFile();
    WhenWindowShows("Güvenlik Kontrolü", [](QWidget& gate) { ControlOf<QPushButton>(gate, "?CANCEL")->click(); });
    Parameters();
    EXPECT_EQ(LastWindowResponse, 2);
    // Still "3": the list never opened, so no zoom was written over the stored one.
    EXPECT_EQ(platform::settings::ReadIniValue("Parameters", "sz::Browse:1_Zoom", "", "tavlo.INI"), "3");
}

TEST_F(ParametersTest, AViewOnlyListOpensNoFormAndASelectListClosesCancelled) {
    Add({"Bir", "", "", "", ""});
    // A request set before the window opens applies to it; with view set, asking the browse for a
    // view returns 2 and opens no form.
    NextWindowRequest = platform::ui::kRequestView;
    {
        ParametersWindow window;
        int answer = -1;
        tavlo::test::RunWindowScript(window, {[&] { answer = window.Browse().Ask(platform::ui::kRequestView); }});
        EXPECT_EQ(answer, 2);
    }
    // With this request, the list's Close answers 2.
    NextWindowRequest = 4;
    ParametersWindow window;
    const auto run = tavlo::test::RunWindowScript(window, {[&] { window.PressButton("?CLOSE"); }}, false);
    EXPECT_EQ(run.response, 2);
}

} // namespace

namespace {

// Escape presses the window's "&Kapat" or "&Vazgeç": the list closes, the form closes without saving, and
// the password window answers that no code was given.
TEST_F(ParametersTest, EscapeClosesTheListAndTheFormWithoutSaving) {
    Add({"Ozel", "", "", "", "1"});
    {
        NextAnswers answerer;
        ParametersWindow window;
        const tavlo::test::WindowScriptRun run =
            tavlo::test::RunWindowScript(window,
                                         {[&] {
                                              // Escape in the value field ends the changed form
                                              // without any question, as the empty answerer shows
                                              // afterwards.
                                              WhenWindowShows("Parametre Değiştiriliyor", [&](QWidget& form) {
                                                  auto* value = ControlOf<QPlainTextEdit>(form, "?PRM:DEGER");
                                                  value->setPlainText("değişti");
                                                  value->setFocus(Qt::OtherFocusReason);
                                                  QTest::keyClick(value, Qt::Key_Escape);
                                              });
                                              // Row 0 is 'Ozel', which sorts before the gate's
                                              // record.
                                              window.Browse().SelectRow(0);
                                              Key(window, Qt::Key_Return, Qt::ControlModifier);
                                          },
                                          [&] { EXPECT_EQ(LastWindowResponse, 2) << "the form closed, cancelled"; },
                                          [&] { Key(window, Qt::Key_Escape); }},
                                         false);
        EXPECT_FALSE(run.timedOut) << "Escape did not close the list";
        EXPECT_EQ(run.response, 1) << "\"&Kapat\" completes the list";
        EXPECT_TRUE(answerer.Shown().empty());
        // 'Ozel' is index 0 and still holds "1".
        EXPECT_EQ(Stored()[0].value, "1") << "nothing was saved";
    }
}

TEST_F(ParametersTest, EscapeInThePasswordWindowGivesNoCode) {
    Add({"ParametreGuvenligi", "", "", "", "1"});
    bool gateShown = false;
    WhenWindowShows("Güvenlik Kontrolü", [&](QWidget& gate) {
        gateShown = true;
        // Escape is sent to the password entry itself, not to the window.
        QTest::keyClick(ControlOf<QLineEdit>(gate, "?LOC:SIFRE"), Qt::Key_Escape);
    });
    ParametersWindow gated;
    // The gate ends with 2, and the list behind it is never opened.
    EXPECT_EQ(gated.Execute(), 2);
    EXPECT_TRUE(gateShown);
    EXPECT_FALSE(gated.Opened()) << "the list stays shut";
}

} // namespace

namespace {

std::vector<int> ColumnWidths(ParametersWindow& window) {
    std::vector<int> widths;
    for (int column = 0; column < 3; ++column) {
        // Widths of the first three columns, read from the list itself.
        widths.push_back(window.Browse().List()->columnWidth(column));
    }
    return widths;
}

// The level kept from the last opening replays as the user's notches did, columns included, so Ctrl+0
// brings the columns back to their designed widths and not below them.
TEST_F(ParametersTest, TheReplayedZoomScalesTheColumnsAndCtrl0RestoresThem) {
    std::vector<int> designed;
    std::vector<int> replayed;
    std::vector<int> reset;
    {
        ParametersWindow window;
        tavlo::test::RunWindowScript(window, {[&] {
                                         designed = ColumnWidths(window);
                                         // Three steps, which the next opening replays.
                                         window.Zoom().ZoomSteps(3);
                                     }});
    }
    {
        ParametersWindow window;
        tavlo::test::RunWindowScript(window, {[&] {
                                                  replayed = ColumnWidths(window);
                                                  Key(window, Qt::Key_0, Qt::ControlModifier);
                                              },
                                              [&] { reset = ColumnWidths(window); }});
    }
    ASSERT_EQ(designed.size(), 3u);
    for (std::size_t column = 0; column < designed.size(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_GT(replayed[column], designed[column]) << "the replay scales the columns";
        // Two pixels of slack allow for rounding as the widths are scaled up and back down.
        EXPECT_NEAR(reset[column], designed[column], 2) << "Ctrl+0 gives the designed width back";
    }
}

// Typing and pasting stop at the field's size, as in the name entry, so nothing is cut unseen on saving.
TEST_F(ParametersTest, TheDescriptionAndTheValueTakeNoMoreThanTheirSize) {
    struct Case {
        const char* field;
        int size;
    };
    std::vector<std::pair<int, int>> lengths; // after typing, after pasting
    ParametersWindow window;
    tavlo::test::RunWindowScript(
        window, {[&] {
            WhenWindowShows("Parametre Ekleniyor", [&](QWidget& form) {
                for (const Case& c : {Case{"?PRM:ACIKLAMA", 500}, Case{"?PRM:DEGER", 5000}}) {
                    auto* field = ControlOf<QPlainTextEdit>(form, c.field);
                    field->setFocus(Qt::OtherFocusReason);
                    // Two characters short of the limit: of "bcde" only "b" and "c" fit, so a
                    // field that keeps its size ends at exactly that size, with "abc" at the end.
                    field->setPlainText(QString(c.size - 2, QLatin1Char('a')));
                    field->moveCursor(QTextCursor::End);
                    QTest::keyClicks(field, QStringLiteral("bcde"));
                    const int typed = int(field->toPlainText().size());
                    const bool kept = field->toPlainText().endsWith(QStringLiteral("abc"));
                    field->clear();
                    // The paste offers 100 characters more than the field takes; the field must
                    // keep exactly its size.
                    QApplication::clipboard()->setText(QString(c.size + 100, QLatin1Char('x')));
                    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                    // A typed length whose text does not end in "abc" is stored negated, so the
                    // check fails even if the length happens to match.
                    lengths.emplace_back(kept ? typed : -typed, int(field->toPlainText().size()));
                }
                // Cancel, so none of the test text is saved.
                ControlOf<QPushButton>(form, "?CANCEL")->click();
            });
            window.PressButton("?INSERT:4");
        }});
    EXPECT_EQ(lengths, (std::vector<std::pair<int, int>>{{500, 500}, {5000, 5000}}));
}

// Every column header stands left-aligned, as the data below it.
TEST_F(ParametersTest, TheHeadersAreLeftAligned) {
    ParametersWindow window;
    std::vector<int> alignments;
    tavlo::test::RunWindowScript(
        window, {[&] {
            for (int column = 0; column < 3; ++column) {
                alignments.push_back(
                    window.Browse().List()->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
            }
        }});
    // Left with vertical centring is what the header role must return for each column.
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(alignments, (std::vector<int>{left, left, left}));
}

// The Menu key opens the list's popup at the highlighted row, wherever the mouse pointer is.
TEST_F(ParametersTest, TheMenuKeyOpensThePopupAtTheHighlightedRow) {
    // Five rows plus the gate's; row 3 is 'A4', inside the list.
    for (const char* name : {"A1", "A2", "A3", "A4", "A5"}) {
        Add({name, "", "", "", ""});
    }
    ParametersWindow window;
    QPoint opened;
    QRect row;
    QTimer watch;
    // Polls every 10 ms for the popup, notes where it opened and closes it, so the menu's own loop
    // ends and the script goes on.
    QObject::connect(&watch, &QTimer::timeout, [&opened, &watch] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = menu->pos();
            watch.stop();
            menu->close();
        }
    });
    watch.start(10);
    tavlo::test::RunWindowScript(
        window, {[&] {
            // The pointer goes to the screen corner, so a popup placed at the pointer would miss
            // the row.
            QCursor::setPos(QPoint(0, 0));
            auto* list = window.Browse().List();
            window.Browse().SelectRow(3);
            row = QRect(list->viewport()->mapToGlobal(list->visualRect(list->currentIndex()).topLeft()),
                        list->visualRect(list->currentIndex()).size());
            list->setFocus(Qt::OtherFocusReason);
            // A keyboard-reason event carries no useful position, so the list must place the popup
            // from its current row.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
            QApplication::sendEvent(list, &menuKey); // what the platform sends for the Menu key
        }});
    EXPECT_NEAR(opened.y(), row.bottom() + 1, 2) << "the popup opens below the highlighted row";
    EXPECT_GE(opened.x(), row.left() - 2);
}

// The bar beside the rows is the thumb wherever the pointer meets it, also after the window grew: a click on
// its arrow and on its trough, the wheel over it and a drag of its handle move the rows. The events go to the
// window at screen positions, so a bar laid over the thumb would take them instead.
TEST_F(ParametersTest, ThePointerOverTheBarReachesTheThumbAndMovesTheRows) {
    using namespace tavlo::test;
    // The names 'P00' to 'P79' all sort before 'ParametreGuvenligi', so the list is longer than
    // one page.
    for (int i = 0; i < 80; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "P%02d", i);
        Add({name, "", "", "", ""});
    }
    std::vector<std::string> names;
    // The file's key order is the list's order, which the place checks index into.
    for (const StoredParameter& stored : Stored()) {
        names.push_back(stored.name);
    }
    ParametersWindow window;
    platform::ui::BrowseList* list = nullptr;
    QScrollBar* thumb = nullptr;
    auto centre = [&thumb](QStyle::SubControl part) { return ScrollBarPartOnScreen(*thumb, part).center(); };
    std::vector<std::string> places; // the highlighted row, the top row, the highlighted row twice
    std::vector<std::string> outOfReach;
    std::vector<std::string> outOfReachResized;
    int page = 0;
    std::string last; // the last row shown after the drag
    std::string end;  // and after the End key
    RunWindowScript(window, {
                                [&] {
                                    list = window.Browse().List();
                                    thumb = list->Thumb();
                                    page = list->VisibleRows();
                                    outOfReach = ScrollBarPartsOutOfReach(*thumb);
                                    // Clicks the lower arrow of the bar at its centre on screen.
                                    PointerClick(centre(QStyle::SC_ScrollBarAddLine));
                                },
                                [&] {
                                    places.push_back(Selected(window));
                                    // Clicks the trough below the handle.
                                    PointerClick(centre(QStyle::SC_ScrollBarAddPage));
                                },
                                [&] {
                                    places.push_back(Names(window).front());
                                    places.push_back(Selected(window));
                                    // One wheel notch, which the later check against the row
                                    // before expects to move the highlight up.
                                    PointerWheel(centre(QStyle::SC_ScrollBarSlider), 1);
                                },
                                [&] {
                                    places.push_back(Selected(window));
                                    // The window grows, and the bar's parts are checked again at
                                    // their new places.
                                    window.Window()->resize(window.Window()->size() + QSize(80, 120));
                                },
                                [&] {
                                    outOfReachResized = ScrollBarPartsOutOfReach(*thumb);
                                    const QPoint handle = centre(QStyle::SC_ScrollBarSlider);
                                    // The bar's last pixel row on screen is where the drag ends.
                                    const QPoint below(handle.x(),
                                                       thumb->mapToGlobal(QPoint(0, thumb->height() - 1)).y());
                                    PointerPress(handle);
                                    // Moves in 4-pixel steps, so the drag arrives as a series of
                                    // motions and not one jump.
                                    for (int y = handle.y(); y < below.y(); y += 4) {
                                        PointerMove(QPoint(handle.x(), y));
                                    }
                                    PointerMove(below);
                                    PointerRelease(below);
                                },
                                [&] {
                                    last = Names(window).back();
                                    // Home and then End give the real last row, to compare with
                                    // what the drag reached.
                                    Key(window, Qt::Key_Home);
                                },
                                [&] { Key(window, Qt::Key_End); },
                                [&] { end = Names(window).back(); },
                            });
    EXPECT_EQ(outOfReach, std::vector<std::string>{});
    EXPECT_EQ(outOfReachResized, std::vector<std::string>{}) << "after the window grew";
    ASSERT_GT(page, 2);
    ASSERT_LT(page + 1, int(names.size()));
    ASSERT_EQ(places.size(), 4u);
    // Starting on row 0, one arrow click highlights names[1], 'P01'.
    EXPECT_EQ(places[0], names[1]) << "the arrow moves the highlight a row down";
    // With page rows visible, the trough click makes names[page] the top row.
    EXPECT_EQ(places[1], names[std::size_t(page)]) << "the trough brings the next page";
    const auto before = std::find(names.begin(), names.end(), places[2]);
    ASSERT_NE(before, names.begin());
    EXPECT_EQ(places[3], *std::prev(before)) << "a wheel notch moves the highlight a row up";
    EXPECT_FALSE(end.empty());
    EXPECT_EQ(last, end) << "the handle dragged to the end";
}

} // namespace
