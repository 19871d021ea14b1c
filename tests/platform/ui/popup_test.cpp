// Popups: the popup text's markup and numbering, literal captions from a structured list, the choice
// through the real menu, and list popups whose entries press buttons.
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "platform/ui/popup.h"
#include "platform/ui/popup_manager.h"
#include "support/ui_popup_answerer.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

using Strings = std::vector<std::string>;
using tavlo::test::PopupAnswerer;

// Every choosable entry as "number:caption", sub-list captions as "caption{" ... "}", separators as "-".
void Flatten(const QMenu& menu, Strings& out) {
    // Sub-lists are flattened recursively between a "caption{" and "}" pair. A choosable action is
    // printed with the number kept in its data rather than its position, so the checks see the
    // number the menu would report.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out.push_back("-");
        } else if (action->menu() != nullptr) {
            out.push_back(action->text().toStdString() + "{");
            Flatten(*action->menu(), out);
            out.push_back("}");
        } else {
            out.push_back(std::to_string(action->data().toInt()) + ":" + action->text().toStdString());
        }
    }
}

// This builds the same QMenu that ShowPopup would use from the entries and flattens it, so each
// test checks the real menu rather than the parsed entries.
Strings MenuOf(const std::vector<PopupEntry>& entries) {
    Strings out;
    Flatten(*BuildPopupMenu(entries), out);
    return out;
}

TEST(PopupText, NumbersOnlyChoosableEntriesInTextOrder) {
    struct Case {
        const char* text;
        Strings expected;
    };
    // Numbering counts choosable entries only, across every depth. In the third case, A is 1 and B
    // is 2 inside Dış; C and D inside İç are 3 and 4. Counting then goes on outside the sub-lists
    // with E as 5 and F as 6. Empty text gives an empty menu.
    const Case cases[] = {
        {"Güncelleme Kontrolü|-|Yedek (A-FENTAL-2024)|Devir",
         {"1:Güncelleme Kontrolü", "-", "2:Yedek (A-FENTAL-2024)", "3:Devir"}},
        // Sub-list captions and separators do not count; the sub-list continues the count.
        {"A|-|Diğer İşlemler{X|-|Y}|B", {"1:A", "-", "Diğer İşlemler{", "2:X", "-", "3:Y", "}", "4:B"}},
        {"A|Dış{B|İç{C|D}|E}|F", {"1:A", "Dış{", "2:B", "İç{", "3:C", "4:D", "}", "5:E", "}", "6:F"}},
        // A caption "-" is a separator in the text: the entries after it move up.
        {"A|-|Diğer İşlemler{Not|-|Hesap}", {"1:A", "-", "Diğer İşlemler{", "2:Not", "-", "3:Hesap", "}"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The case's text is streamed with any failure so that the failing case can be identified.
        EXPECT_EQ(MenuOf(ParsePopupText(c.text)), c.expected) << c.text;
    }
}

// Entries built with PopupItem are taken literally. A caption "-" is entry 4, not a separator, and
// "|", "{" or "}" inside a caption splits nothing. So the only separator is the PopupSeparator,
// and there are seven choosable entries.
TEST(PopupEntries, StructuredCaptionsAreShownLiterallyAndNeverShiftTheNumbers) {
    const std::vector<PopupEntry> entries = {
        PopupItem("Güncelleme Kontrolü"),
        PopupSeparator(),
        PopupItem("Yedek ({Firma}|A-FENTAL-2024)"),
        PopupItem("Şirket Yedeği (x}y)"),
        PopupSubList("Diğer İşlemler", {PopupItem("-"), PopupItem("a|b"), PopupItem("{c}")}),
        PopupItem("Son"),
    };
    const Strings expected = {"1:Güncelleme Kontrolü",
                              "-",
                              "2:Yedek ({Firma}|A-FENTAL-2024)",
                              "3:Şirket Yedeği (x}y)",
                              "Diğer İşlemler{",
                              "4:-",
                              "5:a|b",
                              "6:{c}",
                              "}",
                              "7:Son"};
    EXPECT_EQ(MenuOf(entries), expected);
    // CountChoosable agrees with the highest number in the menu, 7.
    EXPECT_EQ(CountChoosable(entries), 7);
}

TEST(PopupShow, AnswersTheNumberOfTheChosenEntryOrZero) {
    // The entries are numbered A 1, B 2, C 3 and D 4.
    const auto entries = ParsePopupText("A|-|B|Diğer İşlemler{C|D}");
    {
        // The answerer goes through the sub-list caption to D, so the result is D's number, 4.
        // TopCaptions also records the separator as "-".
        PopupAnswerer answerer({"Diğer İşlemler", "D"});
        EXPECT_EQ(ShowPopup(entries, QPoint(10, 10)), 4);
        EXPECT_EQ(answerer.TopCaptions(), (Strings{"A", "-", "B", "Diğer İşlemler"}));
    }
    {
        PopupAnswerer answerer({"B"});
        EXPECT_EQ(ShowPopup(entries, QPoint(10, 10)), 2);
    }
    {
        // With no captions to choose, the popup is closed without a choice and ShowPopup answers
        // 0. Answered still reports that the popup was met.
        PopupAnswerer answerer({}); // closed without a choice
        EXPECT_EQ(ShowPopup(entries, QPoint(10, 10)), 0);
        EXPECT_TRUE(answerer.Answered());
    }
}

TEST(PopupManager, AnEntryPressesItsButtonAndDisabledButtonsGiveDisabledEntries) {
    RecordingWindow window;
    PopupManager popup;
    popup.Init(window, "?LIST");
    // Each AddItemMimic entry stands for a button. Choosing its caption delivers that button's
    // accept, recorded as OnAccepted with the button's name.
    popup.AddItemMimic("&Tamam", "?BUTTON:OK");
    popup.AddItemMimic("İşlemler", "?BUTTON:VAZGEC");
    window.onOpen = [](RecordingWindow& w) {
        // A right click on the list opens its popup.
        w.Post(Event{EventKind::AlertKey, "?LIST", MouseRight, {}, 0});
        // The marker is posted after the right click, and the handler closes the window when the
        // marker arrives, so Execute returns after the click's popup.
        w.Post(EventKind::None, "?marker");
    };
    window.onEvent = [](RecordingWindow& w, const Event& event) {
        if (event.control == "?marker") {
            w.PostClose();
        }
    };
    // The answerer is made before Execute because the popup opens during the event loop.
    PopupAnswerer answerer({"&Tamam"});
    window.Execute();
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(window.Events("OnAccepted"), Strings{"OnAccepted ?BUTTON:OK"});

    // Once the button is disabled, the same answer no longer picks its entry, and Ask returns an
    // empty string.
    window.Disable("?BUTTON:OK");
    PopupAnswerer again({"&Tamam"});
    EXPECT_EQ(popup.Ask(), "") << "the entry of a disabled button cannot be chosen";
}

} // namespace
} // namespace ui_test
