// The parameter list and its form on a real encrypted parameter file: the rows in key order, the type-ahead,
// the header sort, each request of the form, the access gate and the zoom kept in the settings file.

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "core/windows/parameters_window.h"
#include "core/windows/short_date.h"
#include "parameter_windows.h"
#include "platform/clock/clock.h"
#include "platform/settings/ini_file.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/keys.h"
#include "support/ui_modal_answerer.h"
#include "support/ui_window_script.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using platform::ui::Event;
using platform::ui::EventKind;
using tavlo::test::ModalAnswerer;

// Fixture for the list and its form on the encrypted parameter file the base fixture provides;
// records are added with Add and read back with Stored.
class ParametersTest : public ParameterWindowsTest {
protected:
    void SetUp() override {
        ParameterWindowsTest::SetUp();
        // A test that wants a view-only or select list sets this itself before building its
        // window, so each test starts from request 0.
        NextWindowRequest = 0;
    }
    // The list's rows as name / value, in the order shown.
    static std::vector<std::string> Names(ParametersWindow& window) {
        std::vector<std::string> names;
        for (const auto& row : window.Browse().List()->Rows()) {
            // Only the first cell of each row is taken, so the result holds the names alone.
            names.push_back(row.cells.at(0));
        }
        return names;
    }
    static std::string Selected(ParametersWindow& window) {
        // The name comes from the list's queue field for the selected row, not from the shown
        // cells.
        return window.Browse().QueueValue(window.Browse().Selected(), "PRM:PARAMETRE");
    }
    static void Key(ParametersWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // The list's keys are handled by its browse control, so keys go there rather than to the
        // window.
        QTest::keyClick(window.Control("?BROWSE:1"), key, modifiers);
    }
    // Fills the form's fields that are given and presses its OK button.
    static void FillAndSave(QWidget& form, const StoredParameter& values) {
        // A line edit is tried before a plain text edit; a control that is neither, or is missing,
        // is skipped.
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
    Add({longName, "", "", "", longValue});
    Add({"Arsiv", "PC1", "", "", "x"});
    // The window is built after the records are added, so the list reads them when it opens.
    ParametersWindow window;
    std::vector<std::string> names;
    tavlo::test::RunWindowScript(window, {[&] {
        names = Names(window);
        const auto& rows = window.Browse().List()->Rows();
        EXPECT_EQ(rows.back().cells.at(0), longName);
        // This cell holds the value cut to its first 255 characters, so the non-ASCII tail past
        // them is not shown.
        EXPECT_EQ(rows.back().cells.at(2), std::string(255, 'd'));
        EXPECT_EQ(window.Browse().List()->HeaderText(2), "Açıklama");
        EXPECT_EQ(window.Caption(), "Parametreler Listesi");
        // With request 0 every button of the list is enabled.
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
    // Each reading is a step of its own, so it runs only after the keys typed before it are
    // handled.
    tavlo::test::RunWindowScript(window, {
        [&] { QTest::keyClicks(window.Control("?BROWSE:1"), "Ozel"); },
        [&] {
            selected.push_back(Selected(window));
            // Two backspaces leave the typed prefix at "Oz".
            Key(window, Qt::Key_Backspace);
            Key(window, Qt::Key_Backspace);
        },
        [&] {
            selected.push_back(Selected(window)); // at or after "Oz": "Ozan" comes first
            // The prefix grows from what the backspaces left, to "Ozg", and "Ozgur" is the first
            // name at or after it.
            QTest::keyClicks(window.Control("?BROWSE:1"), "g");
        },
        [&] { selected.push_back(Selected(window)); },
    });
    EXPECT_EQ(selected, (std::vector<std::string>{"Ozel", "Ozan", "Ozgur"}));
}

TEST_F(ParametersTest, HeaderClicksSortByAColumnAndShiftBringsTheKeyOrderBack) {
    Add({"A", "", "", "", "3"});
    Add({"B", "", "", "", "1"});
    Add({"C", "", "", "", "2"});
    ParametersWindow window;
    auto click = [&](int modifiers) {
        // The header click is posted as an event rather than called, so it goes through the
        // window's own handling; 3 is the column that HeaderText(3) also reads.
        window.Post(Event{EventKind::HeaderClick, "?BROWSE:1", modifiers, {}, 3});
    };
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> orders;
    auto note = [&] {
        headers.push_back(window.Browse().List()->HeaderText(3));
        orders.push_back(Names(window));
    };
    tavlo::test::RunWindowScript(window, {
        [&] { click(0); }, [&] { note(); click(0); }, [&] { note(); click(platform::ui::kShift); }, [&] { note(); },
    });
    EXPECT_EQ(headers, (std::vector<std::string>{"Değer[+]", "Değer[-]", "Değer"}));
    // Ascending by value puts the gate's own row, which was given no value here, before "1";
    // descending puts it last.
    EXPECT_EQ(orders[0], (std::vector<std::string>{"ParametreGuvenligi", "B", "C", "A"}));
    EXPECT_EQ(orders[1], (std::vector<std::string>{"A", "C", "B", "ParametreGuvenligi"}));
    EXPECT_EQ(orders[2], (std::vector<std::string>{"A", "B", "C", "ParametreGuvenligi"}));
}

TEST_F(ParametersTest, InsertAddsTheRecordAndTheListHighlightsIt) {
    ParametersWindow window;
    std::string title;
    std::string highlighted;
    tavlo::test::RunWindowScript(window, {
        [&] {
            // The handler is registered before the key is sent, because the form opens while that
            // key is being handled.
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
    const auto stored = Stored();
    // The gate's row and the new one; "Yeni Şükrü" sorts after "ParametreGuvenligi", so it is
    // second.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].value, "çok satırlı\tdeğer\nikinci satır") << "tabs and line breaks stay";
}

TEST_F(ParametersTest, AnInsertThatRepeatsTheKeyIsRefusedAndTheFormStaysOpen) {
    Add({"Tekrar", "", "", "", "eski"});
    ParametersWindow window;
    ModalAnswerer answerer;
    bool stayed = false;
    tavlo::test::RunWindowScript(window, {
        [&] {
            WhenWindowShows("Parametre Ekleniyor", [&](QWidget& form) {
                FillAndSave(form, {"Tekrar", "", "", "", "yeni"});
                // The refusal was shown while OK was handled; the form is still there.
                QTimer::singleShot(200, &form, [&] {
                    stayed = form.isVisible();
                    // Cancel closes the form without saving, so the first value stays stored.
                    ControlOf<QPushButton>(form, "?CANCEL")->click();
                });
            });
            // The button route is used here, where the test before used the Insert key.
            window.PressButton("?INSERT:4");
        },
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Tekrarlanan Kayıt Hatası");
    // The message names the key, PRM:TABLELINK, that the repeated name collides on.
    EXPECT_EQ(answerer.First().text, "Bu kayıt sıralamada tekrar eden kayıt oluşturuyor: PRM:TABLELINK");
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].value, "eski");
}

TEST_F(ParametersTest, TheSameNameWithAnotherUserIsASecondRow) {
    Add({"Kisi", "", "", "", "herkes"});
    ParametersWindow window;
    tavlo::test::RunWindowScript(window, {[&] {
        WhenWindowShows("Parametre Ekleniyor",
                        [&](QWidget& form) { FillAndSave(form, {"Kisi", "", "ayse", "", "yalnız ayşe"}); });
        window.PressButton("?INSERT:4");
    }});
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    // The row with the empty user sorts before "ayse".
    EXPECT_EQ(stored[0].user, "");
    EXPECT_EQ(stored[1].user, "ayse");
}

// Each request through the list's keys, and what the form answers the list.
TEST_F(ParametersTest, ChangeDeleteAndViewAnswerTheListAsTheirFormEnded) {
    struct Case {
        const char* title;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* formTitle; // empty: the form never shows
        // The buttons the answerer presses, in order, on the questions shown; the form cases need
        // none.
        std::vector<std::string> answers;
        std::function<void(QWidget&)> act;
        // 1 when the form ended by OK or the deletion was confirmed; 2 for cancel, view, or No.
        int response;
        std::vector<std::string> names;
        std::string value;
    };
    auto ok = [](QWidget& form) { ControlOf<QPushButton>(form, "?OK")->click(); };
    auto newValue = [](QWidget& form) {
        ControlOf<QPlainTextEdit>(form, "?PRM:DEGER")->setPlainText("yeni");
        ControlOf<QPushButton>(form, "?OK")->click();
    };
    auto cancelTyped = [](QWidget& form) {
        ControlOf<QPlainTextEdit>(form, "?PRM:DEGER")->setPlainText("vazgeçilen");
        ControlOf<QPushButton>(form, "?CANCEL")->click();
    };
    auto viewed = [](QWidget& form) {
        EXPECT_TRUE(ControlOf<QLineEdit>(form, "?PRM:PARAMETRE")->isReadOnly());
        EXPECT_TRUE(ControlOf<QPlainTextEdit>(form, "?PRM:DEGER")->isReadOnly());
        EXPECT_FALSE(ControlOf<QPushButton>(form, "?CALENDAR")->isEnabled());
        EXPECT_FALSE(ControlOf<QPushButton>(form, "?CALENDAR:2")->isEnabled());
        ControlOf<QPushButton>(form, "?OK")->click();
    };
    const std::vector<std::string> both = {"Bir", "ParametreGuvenligi"};
    // Even OK with nothing changed answers 1. The stored value keeps its "\r\n" in every case that
    // does not save "yeni".
    const std::vector<Case> cases = {
        {"change, nothing touched", Qt::Key_Return, Qt::ControlModifier, "Parametre Değiştiriliyor", {}, ok, 1, both,
         "eski\r\nsatır"},
        {"change", Qt::Key_Return, Qt::ControlModifier, "Parametre Değiştiriliyor", {}, newValue, 1, both, "yeni"},
        {"change cancelled", Qt::Key_Return, Qt::ControlModifier, "Parametre Değiştiriliyor", {}, cancelTyped, 2, both,
         "eski\r\nsatır"},
        {"view", Qt::Key_Return, Qt::ShiftModifier, "Parametre İzleniyor", {}, viewed, 2, both, "eski\r\nsatır"},
        {"delete, No", Qt::Key_Delete, {}, "", {"&Hayır"}, {}, 2, both, "eski\r\nsatır"},
        {"delete, Yes", Qt::Key_Delete, {}, "", {"&Evet"}, {}, 1, {"ParametreGuvenligi"}, ""},
    };
    for (const Case& c : cases) {
        // Empties the file before each case. Each stored name is fetched with an empty computer
        // and user, which every record these cases make has, then deleted. The gate makes its row
        // again when the window opens.
        for (const auto& stored : Stored()) {
            ASSERT_EQ(Access_Parametreler->OpenFile(), 0);
            ParametrelerRecord().PARAMETRE = stored.name;
            ParametrelerRecord().COMPUTERNAME.clear();
            ParametrelerRecord().USERNAME.clear();
            // 0 means the record was found.
            if (Access_Parametreler->TryFetch("PRM:TABLELINK") == 0) {
                Access_Parametreler->DeleteRecord();
            }
            Access_Parametreler->CloseFile();
        }
        Add({"Bir", "", "", "", "eski\r\nsatır"});
        ModalAnswerer answerer(c.answers);
        ParametersWindow window;
        std::string shownTitle;
        int response = 0;
        tavlo::test::RunWindowScript(window, {[&] {
            window.Browse().SelectRow(0);
            if (c.act) {
                WhenWindowShows(c.formTitle, [&](QWidget& form) {
                    shownTitle = form.windowTitle().toStdString();
                    c.act(form);
                });
            }
            Key(window, c.key, c.modifiers);
        }, [&] { response = LastWindowResponse; }});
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
            // Keeps the value of "Bir" and stays empty when "Bir" was deleted.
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
            // The first insert saves "1", which the next form's Ctrl+H brings back.
            WhenWindowShows("Parametre Ekleniyor", [&](QWidget& form) { FillAndSave(form, {"İlk", "", "", "", "1"}); });
            window.PressButton("?INSERT:4");
        },
        [&] {
            WhenWindowShows("Parametre Ekleniyor", [&](QWidget& form) {
                auto* value = ControlOf<QPlainTextEdit>(form, "?PRM:DEGER");
                value->setFocus();
                QTest::keyClick(value, Qt::Key_H, Qt::ControlModifier);
                // Read a little later, once the Ctrl+H handling has filled the field; then Cancel,
                // so nothing more is stored.
                QTimer::singleShot(50, &form, [&form, value, &brought] {
                    brought = value->toPlainText().toStdString();
                    ControlOf<QPushButton>(form, "?CANCEL")->click();
                });
            });
            window.PressButton("?INSERT:4");
        },
    });
    EXPECT_EQ(brought, "1");
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(ParametersTest, DatesAreTypedInTheRegionalFormAndAWrongOneIsRefused) {
    Add({"Tarihli", "", "", "", ""});
    // A day number; ShortDateText turns it into the regional short form typed below.
    const std::int32_t day = platform::clock::DayNumber(2026, 3, 9);
    ModalAnswerer answerer;
    ParametersWindow window;
    tavlo::test::RunWindowScript(window, {[&] {
        window.Browse().SelectRow(1); // "ParametreGuvenligi" stands first
        WhenWindowShows("Parametre Değiştiriliyor", [&](QWidget& form) {
            // The first OK is refused while it is handled, and the form stays open for the second
            // try.
            ControlOf<QLineEdit>(form, "?PRM:BASLANGIC")->setText("31.31.2026x");
            ControlOf<QPushButton>(form, "?OK")->click();
            QTimer::singleShot(200, &form, [&form, day] {
                ControlOf<QLineEdit>(form, "?PRM:BASLANGIC")->setText(QString::fromStdString(ShortDateText(day)));
                // An empty end date is accepted and stored as 0.
                ControlOf<QLineEdit>(form, "?PRM:BITIS")->setText("");
                ControlOf<QPushButton>(form, "?OK")->click();
            });
        });
        Key(window, Qt::Key_Return, Qt::ControlModifier);
    }});
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Tarih Hatası");
    EXPECT_NE(answerer.First().text.find("31.31.2026"), std::string::npos);
    // The "Tarihli" record sorts after "ParametreGuvenligi", so it is second.
    EXPECT_EQ(Stored()[1].start, day);
    EXPECT_EQ(Stored()[1].end, 0);
}

TEST_F(ParametersTest, TheGateAsksForTodaysCodeAndARefusalKeepsTheListShut) {
    // A value of "1" on the gate's parameter makes the gate ask for the code.
    Add({"ParametreGuvenligi", "", "", "", "1"});
    struct Case {
        bool typeCode;
        bool listShown;
        int response;
    };
    for (const Case& c : {Case{false, false, 2}, Case{true, true, 1}}) {
        bool listShown = false;
        WhenWindowShows("Güvenlik Kontrolü", [&](QWidget& gate) {
            if (c.typeCode) {
                ControlOf<QLineEdit>(gate, "?LOC:SIFRE")->setText(QString::fromStdString(TodaysCode()));
                // Registered only after the code is typed, so in the refusal case nothing waits
                // for a list.
                WhenWindowShows("Parametreler Listesi", [&](QWidget& list) {
                    listShown = true;
                    ControlOf<QPushButton>(list, "?CLOSE")->click();
                });
                ControlOf<QPushButton>(gate, "?OK")->click();
            } else {
                ControlOf<QPushButton>(gate, "?CANCEL")->click();
            }
        });
        // Runs the gate and then, if it lets through, the list; LastWindowResponse holds the
        // answer of the last window that ended.
        Parameters();
        EXPECT_EQ(listShown, c.listShown);
        EXPECT_EQ(LastWindowResponse, c.response);
    }
}

TEST_F(ParametersTest, TheListZoomIsKeptAndAWindowThatNeverOpenedLeavesItAlone) {
    {
        ParametersWindow window;
        // The zoom is written to tavlo.INI under "Parameters" when the window shuts, which the
        // read below sees.
        tavlo::test::RunWindowScript(window, {[&] { window.Zoom().ZoomSteps(3); }});
    }
    EXPECT_EQ(platform::settings::ReadIniValue("Parameters", "sz::Browse:1_Zoom", "", "tavlo.INI"), "3");
    {
        ParametersWindow window;
        int steps = 0;
        // A new window reads the saved level back when it opens.
        tavlo::test::RunWindowScript(window, {[&] { steps = window.Zoom().GetSteps(); }});
        EXPECT_EQ(steps, 3);
    }
    // The gate's parameter gets a value; a refused gate keeps the list, and its zoom, from opening.
    ASSERT_EQ(Access_Parametreler->OpenFile(), 0);
    ParametrelerRecord() = Parametreler{};
    ParametrelerRecord().PARAMETRE = "ParametreGuvenligi";
    // The row exists because the first window's gate lookup made it; fetching it lets TryPut
    // change its value in place.
    ASSERT_EQ(Access_Parametreler->TryFetch("PRM:TABLELINK"), 0);
    ParametrelerRecord().DEGER = "1";
    ASSERT_EQ(Access_Parametreler->TryPut(), 0);
    Access_Parametreler->CloseFile();
    WhenWindowShows("Güvenlik Kontrolü", [](QWidget& gate) { ControlOf<QPushButton>(gate, "?CANCEL")->click(); });
    Parameters();
    EXPECT_EQ(LastWindowResponse, 2);
    // The value is still 3, so the list that never opened wrote no zoom of its own.
    EXPECT_EQ(platform::settings::ReadIniValue("Parameters", "sz::Browse:1_Zoom", "", "tavlo.INI"), "3");
}

TEST_F(ParametersTest, AViewOnlyListOpensNoFormAndASelectListClosesCancelled) {
    Add({"Bir", "", "", "", ""});
    NextWindowRequest = platform::ui::kRequestView;
    {
        ParametersWindow window;
        int answer = -1;
        // With the view request, asking for a view opens no form and answers 2.
        tavlo::test::RunWindowScript(window, {[&] { answer = window.Browse().Ask(platform::ui::kRequestView); }});
        EXPECT_EQ(answer, 2);
    }
    NextWindowRequest = 4;
    ParametersWindow window;
    // Closing a select list without choosing a row ends it with 2.
    const auto run = tavlo::test::RunWindowScript(window, {[&] { window.PressButton("?CLOSE"); }}, false);
    EXPECT_EQ(run.response, 2);
}

} // namespace
