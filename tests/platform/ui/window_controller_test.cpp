// The window's life (Execute's answers), its event queue, alerted keys, focus moves and control states.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/browse_list.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

using Strings = std::vector<std::string>;

// Each case sets how Setup answers and how the open window ends, then checks Execute's response,
// which of Setup, EventLoop and Shutdown ran and in what order, and that the window ends hidden.
TEST(WindowExecute, AnswersTheResponseOfHowTheWindowEnded) {
    struct Case {
        const char* name;
        int setupLevel;
        const char* press; // button pressed once the window is open; nullptr closes it by the frame
        int expected;
        Strings operations;
    };
    // A refusing Setup skips EventLoop but still gets Shutdown, and closing by the frame with no
    // button pressed answers cancelled, just as the cancel button does.
    const Case cases[] = {
        {"setup refuses", kLevelRefuse, nullptr, kResponseCancelled, {"Setup", "Shutdown"}},
        {"completed by button", kLevelGoOn, "?BUTTON:OK", kResponseCompleted, {"Setup", "EventLoop", "Shutdown"}},
        {"cancelled by button", kLevelGoOn, "?BUTTON:VAZGEC", kResponseCancelled, {"Setup", "EventLoop", "Shutdown"}},
        {"closed with no response", kLevelGoOn, nullptr, kResponseCancelled, {"Setup", "EventLoop", "Shutdown"}},
    };
    for (const Case& c : cases) {
        RecordingWindow window;
        window.setupLevel = c.setupLevel;
        // Both buttons are attached in every case, so only the one that is pressed decides the
        // response.
        window.AttachButtonAction("?BUTTON:OK", kResponseCompleted);
        window.AttachButtonAction("?BUTTON:VAZGEC", kResponseCancelled);
        // The lambda holds c by reference, which holds because Execute returns before the loop
        // moves to the next case.
        window.onOpen = [&c](RecordingWindow& w) {
            if (c.press != nullptr) {
                w.ControlAs<QPushButton>(c.press)->click();
            } else {
                w.Window()->close(); // as the frame's close button does
            }
        };
        EXPECT_EQ(window.Execute(), c.expected) << c.name;
        // The count guards against a repeated operation, and the filtered sequence below adds
        // their order.
        EXPECT_EQ(window.Events("Setup").size() + window.Events("EventLoop").size() + window.Events("Shutdown").size(),
                  c.operations.size())
            << c.name;
        Strings operations;
        for (const std::string& line : window.log) {
            if (line == "Setup" || line == "EventLoop" || line == "Shutdown") {
                operations.push_back(line);
            }
        }
        EXPECT_EQ(operations, c.operations) << c.name;
        // Only a window whose Setup let it go on reaches OpenWindow.
        EXPECT_EQ(window.Opened(), c.setupLevel == kLevelGoOn) << c.name;
        EXPECT_FALSE(window.Window()->isVisible()) << c.name;
    }
}

TEST(WindowExecute, ShutdownAnswersNonZeroTheSecondTime) {
    RecordingWindow window;
    // PostClose queues the close, so the window ends through its own loop and Shutdown has already
    // run when Execute returns.
    window.onOpen = [](RecordingWindow& w) { w.PostClose(); };
    window.Execute();
    // A second Shutdown on a window that Execute has already shut down answers 1.
    EXPECT_EQ(window.Shutdown(), 1);
}

TEST(WindowEvents, AreHandledOneAtATimeInTheOrderPosted) {
    RecordingWindow window;
    window.onOpen = [](RecordingWindow& w) {
        // Posted from inside a handler: none of them runs before this handler has returned.
        w.Post(EventKind::Accepted, "?BUTTON:OK");
        w.Post(EventKind::NewSelection, "?LIST");
        w.log.push_back("open handler ends");
        w.PostClose();
    };
    // A close posted with no button pressed answers cancelled.
    EXPECT_EQ(window.Execute(), kResponseCancelled);
    // Accepted is followed by its OnAccepted handler line, NewSelection has no such line here, and
    // CloseWindow comes last because PostClose was posted last.
    const Strings expected = {"Setup",
                              "EventLoop",
                              "OpenWindow",
                              "open handler ends",
                              "Accepted ?BUTTON:OK",
                              "OnAccepted ?BUTTON:OK",
                              "NewSelection ?LIST",
                              "CloseWindow",
                              "Shutdown"};
    EXPECT_EQ(window.log, expected);
}

TEST(WindowEvents, AModalWindowHoldsTheOwnersEventsUntilItCloses) {
    RecordingWindow owner;
    owner.onOpen = [](RecordingWindow& w) {
        RecordingWindow inner;
        inner.onOpen = [&w](RecordingWindow& i) {
            // The event is queued on the owner while the inner window's loop is the one running.
            w.Post(EventKind::Accepted, "?BUTTON:OK"); // the owner's, while the inner window runs
            // The logged count of 1 shows that the owner's event is still waiting and has not yet
            // been handled.
            i.log.push_back("owner has " + std::to_string(w.PendingEvents()) + " waiting");
            i.ControlAs<QPushButton>("?BUTTON:OK")->click();
        };
        inner.AttachButtonAction("?BUTTON:OK", kResponseCompleted);
        EXPECT_EQ(inner.Execute(), kResponseCompleted);
        EXPECT_TRUE(inner.Window()->isModal()) << "a window opened from a running one is modal";
        EXPECT_EQ(inner.Events("owner has"), Strings{"owner has 1 waiting"});
        w.log.push_back("inner closed");
        w.PostClose();
    };
    owner.Execute();
    // The last five log lines show the held Accepted handled only after "inner closed", that is
    // after the inner Execute returned, and before the close posted after it.
    const Strings tail(owner.log.end() - 5, owner.log.end());
    EXPECT_EQ(tail,
              (Strings{"inner closed", "Accepted ?BUTTON:OK", "OnAccepted ?BUTTON:OK", "CloseWindow", "Shutdown"}));
}

TEST(WindowEvents, TimerPostsAtMostOneWaitingEvent) {
    RecordingWindow window;
    int timers = 0;
    window.onEvent = [&timers](RecordingWindow& w, const Event& event) {
        if (event.kind != EventKind::Timer) {
            return;
        }
        // A handler slower than the period: the timer fires several times meanwhile.
        QTest::qWait(60);
        // Lets the ticks that fired during the wait try to post their events before the queue is
        // checked.
        QCoreApplication::processEvents();
        // Other events (the focus the window gives its first control) may wait beside it.
        EXPECT_LE(w.PendingEvents(EventKind::Timer), 1u);
        if (++timers == 3) {
            // The third handled tick stops the timer and then posts the close.
            w.SetTimer(0);
            w.PostClose();
        }
    };
    window.onOpen = [](RecordingWindow& w) { w.SetTimer(1); };
    window.Execute();
    // The one timer event already waiting when the close was posted is still handled.
    EXPECT_GE(timers, 3);
    EXPECT_LE(timers, 4);
    // Reads the timer back as 0, so the SetTimer(0) above stuck.
    EXPECT_EQ(window.Timer(), 0);
}

TEST(WindowEvents, AlertedKeysArriveAsKeyEventsOfTheWindowOrTheControl) {
    RecordingWindow window;
    // Keys alerted for the window arrive without a control name whichever control has the focus;
    // keys alerted on a control arrive with that control's name.
    window.AlertKey(CtrlAltP);
    window.AlertKey(CtrlAltD);
    window.AlertKey("?LIST", CtrlMouseLeft2);
    window.AlertKey("?ENTRY", CtrlMouseLeft2);
    window.onOpen = [](RecordingWindow& w) {
        QWidget* entry = w.Control("?ENTRY");
        QTest::keyClick(entry, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        // Ctrl+Alt+X is not alerted, so it reaches the entry as ordinary typing, which is where
        // the "x" checked at the end comes from.
        QTest::keyClick(entry, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier); // not alerted
        QTest::keyClick(w.Control("?LIST"), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QTest::mouseDClick(entry, Qt::LeftButton, Qt::ControlModifier);
        QTest::mouseDClick(entry, Qt::LeftButton); // only the Ctrl double-click is alerted
        auto* list = static_cast<QAbstractScrollArea*>(w.Control("?LIST"));
        // A scroll area takes mouse input on its viewport, so the list's double-click is sent
        // there at a point inside it.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
        w.PostClose();
    };
    window.Execute();
    // The expected lines follow the order of the clicks above: P, D, then the entry's and the
    // list's Ctrl double-clicks.
    const Strings expected = {"AlertKey key=" + std::to_string(CtrlAltP), "AlertKey key=" + std::to_string(CtrlAltD),
                              "AlertKey ?ENTRY key=" + std::to_string(CtrlMouseLeft2),
                              "AlertKey ?LIST key=" + std::to_string(CtrlMouseLeft2)};
    EXPECT_EQ(window.Events("AlertKey"), expected);
    EXPECT_EQ(window.Text("?ENTRY"), "x") << "only the key that is not alerted reaches the control";
}

TEST(WindowEvents, SelectMovesTheFocusAndTheControlGetsASelectedEvent) {
    RecordingWindow window;
    window.onOpen = [](RecordingWindow& w) {
        // The window is made active first so that Select's focus moves take effect.
        QApplication::setActiveWindow(w.Window());
        w.Select("?ENTRY");
        // A marker follows each Select; the second marker closes the window, so the selection
        // events queued ahead of it have been handled by then.
        w.Post(EventKind::None, "?marker");
        w.Select("?list"); // use names compare without regard to case
        w.Post(EventKind::None, "?marker");
    };
    int markers = 0;
    window.onEvent = [&markers](RecordingWindow& w, const Event& event) {
        if (event.control == "?marker" && ++markers == 2) {
            w.PostClose();
        }
    };
    window.Execute();
    const Strings selected = window.Events("OnSelected");
    // Earlier OnSelected lines can come from the focus the window gives its first control on
    // opening, so only the last two are compared.
    ASSERT_GE(selected.size(), 2u);
    EXPECT_EQ(Strings(selected.end() - 2, selected.end()), (Strings{"OnSelected ?ENTRY", "OnSelected ?LIST"}));
}

// A window with every kind of control that takes the focus, in a layout order that is not the order on screen;
// a prompt, a panel and a disabled button take none.
WindowSpec FocusWindow() {
    WindowSpec spec = SmallWindow();
    spec.controls = {
        {"?LIST", ControlKind::List, 100, 20, 90, 55, "Firma Adı"},
        {"?PROMPT", ControlKind::Prompt, 5, 5, 40, 10, "Not:"},
        {"?TEXT", ControlKind::Text, 5, 20, 90, 20, ""},
        {"?PANEL", ControlKind::Panel, 5, 45, 20, 20},
        {"?ENTRY", ControlKind::Entry, 5, 70, 90, 12, ""},
        {"?BUTTON:KAPALI", ControlKind::Button, 5, 85, 40, 14, "Kapalı"},
        {"?COMBO", ControlKind::Combo, 50, 85, 40, 14},
        {"?BUTTON:OK", ControlKind::Button, 150, 80, 40, 14, "&Tamam"},
        {"?LIST:2", ControlKind::List, 100, 5, 90, 12, "Yıl"},
    };
    return spec;
}

std::string FocusedControl(const WindowController& window) {
    // Maps whatever widget has the focus back to its use name.
    return window.UseNameOf(QApplication::focusWidget());
}

// Tab and Shift+Tab, with Ctrl too, go through the controls in layout order from whichever control has the
// focus, lists and the multi-line text included, and wrap round; the keys that move within a list keep it there.
TEST(WindowFocus, TabKeysMoveThroughTheControlsInLayoutOrder) {
    RecordingWindow window(FocusWindow());
    // The disabled button must be skipped, like the prompt and the panel, which take no focus.
    window.Disable("?BUTTON:KAPALI");
    auto* list = window.ControlAs<BrowseList>("?LIST");
    std::vector<ListRow> rows;
    for (const char* firm : {"alfa", "beta", "gama"}) {
        rows.push_back(ListRow{{firm}, {0}});
    }
    list->SetRows(rows);
    // Row 0 is set so the test can check that neither the tab keys nor the list's own keys move
    // the focus out of the list.
    list->SetCurrentRow(0);
    // Six controls take the focus, so seven presses from ?LIST go round once and one step further,
    // which shows the wrap.
    const Strings forward = {"?TEXT", "?ENTRY", "?COMBO", "?BUTTON:OK", "?LIST:2", "?LIST", "?TEXT"};
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool backwards;
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, false},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, true},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, true},
    };
    // The steps run in order while the window is open; the first one activates it so that the key
    // clicks move the focus.
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        QApplication::setActiveWindow(window.Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.Window()));
    });
    for (const Case& c : cases) {
        steps.push_back([&] {
            SCOPED_TRACE(c.name);
            // Each case starts again from ?LIST, so all four see the same starting point.
            window.Control("?LIST")->setFocus(Qt::OtherFocusReason);
            Strings visited;
            for (std::size_t i = 0; i < forward.size(); ++i) {
                // The key goes to whichever widget holds the focus, so a control that kept the
                // focus would show up as its name repeated in visited.
                QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
                visited.push_back(FocusedControl(window));
            }
            Strings expected = forward;
            if (c.backwards) {
                // From the first list backwards: the last control first, then up the table to the first list.
                expected = {"?LIST:2", "?BUTTON:OK", "?COMBO", "?ENTRY", "?TEXT", "?LIST", "?LIST:2"};
            }
            EXPECT_EQ(visited, expected);
            EXPECT_EQ(list->CurrentRow(), 0) << "the keys must not move the list's row";
            EXPECT_TRUE(window.Text("?TEXT").empty()) << "the text field must not take a tab character";
        });
    }
    steps.push_back([&] {
        window.Control("?LIST")->setFocus(Qt::OtherFocusReason);
        // None of the list's own movement keys may take the focus out of the list.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Up}) {
            QTest::keyClick(list, key);
            EXPECT_EQ(FocusedControl(window), "?LIST") << int(key);
        }
        // Down moves the row from 0 to 1, which shows that the keys reach the list and are not
        // simply dropped.
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->CurrentRow(), 1) << "the arrow moves the row";
    });
    // The script fails the test if the window closes before every step has run.
    tavlo::test::RunWindowScript(window, steps);
}

TEST(WindowControls, StateAndTextsByUseName) {
    RecordingWindow window;
    window.Disable("?BUTTON:OK");
    EXPECT_FALSE(window.IsEnabled("?BUTTON:OK"));
    // Pressing a disabled button posts nothing.
    window.PressButton("?BUTTON:OK");
    EXPECT_EQ(window.PendingEvents(), 0u) << "a disabled button cannot be pressed";
    window.Enable("?BUTTON:OK");
    // Once enabled, one press posts exactly one event.
    window.PressButton("?BUTTON:OK");
    EXPECT_EQ(window.PendingEvents(), 1u);

    window.Hide("?ENTRY");
    EXPECT_TRUE(window.Control("?ENTRY")->isHidden());
    window.Unhide("?ENTRY");
    EXPECT_FALSE(window.Control("?ENTRY")->isHidden());

    std::string value = "ilk değer";
    // Bind links the variable to the entry: Display copies the variable into the control, and
    // SyncRecord copies the control's text back.
    window.Bind("?ENTRY", &value);
    window.Display();
    EXPECT_EQ(window.Text("?ENTRY"), "ilk değer");
    window.ControlAs<QLineEdit>("?ENTRY")->setText("yazılan");
    EXPECT_EQ(value, "ilk değer") << "the variable changes only on SyncRecord";
    window.SyncRecord();
    EXPECT_EQ(value, "yazılan");

    EXPECT_EQ(window.ControlNumber("?LIST"), 4);
    // An unknown use name gives no control rather than failing.
    EXPECT_EQ(window.Control("?NONE"), nullptr);
    window.Disable("?NONE"); // unknown names are ignored
    // The braces in the caption are kept as written.
    window.SetCaption("Orvak Bilişim - {Debug}");
    EXPECT_EQ(window.Caption(), "Orvak Bilişim - {Debug}");
}

} // namespace
} // namespace ui_test

namespace ui_test {
namespace {

WindowSpec KeyWindow() {
    WindowSpec spec = SmallWindow();
    // ?CANCEL and ?CLOSE are the buttons that the Escape cases below expect to be pressed.
    spec.controls = {
        {"?ENTRY", ControlKind::Entry, 5, 5, 100, 12, ""},
        {"?BUTTON:TARA", ControlKind::Button, 5, 80, 40, 14, "&Tara"},
        {"?OK", ControlKind::Button, 100, 80, 40, 14, "&Tamam"},
        {"?CANCEL", ControlKind::Button, 150, 80, 40, 14, "&Vazgeç"},
        {"?CLOSE", ControlKind::Button, 150, 60, 40, 14, "&Kapat"},
    };
    return spec;
}

// Enter presses the focused button, Escape the window's cancel button, or its close button when the cancel
// button cannot be pressed; with neither, Escape does nothing.
TEST(WindowKeys, EnterPressesTheFocusedButtonAndEscapeTheCancelOrCloseButton) {
    struct Case {
        const char* name;
        const char* focus;
        Qt::Key key;
        std::vector<const char*> disabled;
        Strings accepted;
    };
    // Enter in an entry accepts the entry itself and presses no button.
    const Case cases[] = {
        {"Enter on a button", "?BUTTON:TARA", Qt::Key_Return, {}, {"OnAccepted ?BUTTON:TARA"}},
        {"keypad Enter on a button", "?OK", Qt::Key_Enter, {}, {"OnAccepted ?OK"}},
        {"Enter in an entry", "?ENTRY", Qt::Key_Return, {}, {"OnAccepted ?ENTRY"}},
        {"Escape in an entry", "?ENTRY", Qt::Key_Escape, {}, {"OnAccepted ?CANCEL"}},
        {"Escape on a button", "?OK", Qt::Key_Escape, {}, {"OnAccepted ?CANCEL"}},
        {"Escape, cancel disabled", "?ENTRY", Qt::Key_Escape, {"?CANCEL"}, {"OnAccepted ?CLOSE"}},
        {"Escape, both disabled", "?ENTRY", Qt::Key_Escape, {"?CANCEL", "?CLOSE"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow window(KeyWindow());
        for (const char* button : c.disabled) {
            window.Disable(button);
        }
        // The empty second step keeps the window running past the step with the key, so whatever
        // the key posted is handled before the window closes.
        window.RunSteps({[&] {
                             QApplication::setActiveWindow(window.Window());
                             ASSERT_TRUE(QTest::qWaitForWindowActive(window.Window()));
                             window.Control(c.focus)->setFocus(Qt::OtherFocusReason);
                             QTest::keyClick(QApplication::focusWidget(), c.key);
                         },
                         [] {}});
        // With both cancel and close disabled, Escape yields no OnAccepted at all.
        EXPECT_EQ(window.Events("OnAccepted"), c.accepted);
    }
}

// A prompt too long for its place wraps within it, and the place grows to what the wrapped text needs.
TEST(WindowControls, APromptTooLongForItsPlaceWrapsAndShowsWhole) {
    WindowSpec spec = SmallWindow();
    // The font is set explicitly so that the prompt is measured in a known face and size.
    spec.font = FontSpec{"Microsoft Sans Serif", 9, 400, kNoColour};
    // At 26 by 16 the place is too narrow to hold the text on one line.
    spec.controls = {{"?PROMPT", ControlKind::Prompt, 11, 6, 26, 16, "BUTIL Klasörü:"}};
    RecordingWindow window(spec);
    auto* prompt = window.ControlAs<QLabel>("?PROMPT");
    ASSERT_NE(prompt, nullptr);
    const QFontMetrics metrics(prompt->font());
    // The bounding rect is measured with word wrap at the contents width, giving the size the
    // wrapped text needs.
    const QRect needed = metrics.boundingRect(prompt->contentsRect(), int(Qt::TextWordWrap), prompt->text());
    // contains() checks both dimensions, so the place must have grown to the wrapped height as
    // well.
    EXPECT_TRUE(prompt->contentsRect().contains(needed)) << "needs " << needed.width() << "x" << needed.height()
                                                         << ", has " << prompt->width() << "x" << prompt->height();
    EXPECT_TRUE(prompt->wordWrap());
}

} // namespace
} // namespace ui_test
