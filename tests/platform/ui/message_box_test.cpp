// Message boxes: lines, titles, icons, the installed Turkish captions and the owner, seen on the real box; the
// next-answer hook answering the real box inside its own modal loop.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/messages/next_answers.h"
#include "platform/messages/presenter.h"
#include "platform/store/error_manager.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_controller.h"

namespace ui_test {
namespace {

using platform::messages::Answer;
using platform::messages::MessageButtons;
using platform::messages::MessageIcon;
using platform::messages::NextAnswers;
using platform::messages::Show;
using Strings = std::vector<std::string>;

// What the real boxes were like when they opened, and when their button was pressed.
struct SeenBox {
    std::string title;
    std::string text;
    Strings captions;
    int iconProperty = -1;
    bool plainText = false;
    bool tickPixmap = false;
    const QWidget* owner = nullptr;
    std::string pressed;          // the caption of the button pressed
    bool openWhenPressed = false; // visible and the modal widget of the moment
};

// Watches every message box the application opens: an event filter sees its show event, so the test reads the
// box as the user sees it, not as the hook records it.
class BoxWatcher : public QObject {
public:
    BoxWatcher() { qApp->installEventFilter(this); }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    std::vector<SeenBox> seen;
    // Runs on the first event of each box's loop instead of the hook (a key press of the user, say).
    std::function<void(QMessageBox&)> onOpen;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box == nullptr || event->type() != QEvent::Show) {
            return false;
        }
        SeenBox s;
        s.title = box->windowTitle().toStdString();
        s.text = box->text().toStdString();
        for (QAbstractButton* button : box->buttons()) {
            s.captions.push_back(button->text().toStdString());
        }
        s.iconProperty = box->property(platform::ui::kMessageIconProperty).toInt();
        s.plainText = box->textFormat() == Qt::PlainText;
        s.tickPixmap = box->icon() == QMessageBox::NoIcon && !box->iconPixmap().isNull();
        s.owner = box->parentWidget();
        const std::size_t index = seen.size();
        seen.push_back(s);
        connect(box, &QMessageBox::buttonClicked, this, [this, box, index](QAbstractButton* button) {
            seen[index].pressed = button->text().toStdString();
            seen[index].openWhenPressed = box->isVisible() && QApplication::activeModalWidget() == box;
        });
        if (onOpen) {
            QTimer::singleShot(0, box, [this, box] { onOpen(*box); });
        }
        return false;
    }
};

TEST(MessageBox, ShowsTitleLinesIconAndTurkishCaptions) {
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        Strings captions;
    };
    const Case cases[] = {
        {MessageIcon::Exclamation, MessageButtons::Ok, {"&Tamam"}},
        {MessageIcon::Information, MessageButtons::Ok, {"&Tamam"}},
        {MessageIcon::Tick, MessageButtons::Ok, {"&Tamam"}},
        {MessageIcon::None, MessageButtons::Ok, {"&Tamam"}},
        {MessageIcon::Question, MessageButtons::YesNo, {"&Evet", "&Hayır"}},
        {MessageIcon::Question, MessageButtons::YesNoCancel, {"&Evet", "&Hayır", "&Vazgeç"}},
    };
    for (const Case& c : cases) {
        BoxWatcher watcher;
        NextAnswers answers;
        Show("Bu işlem öncesinde|tüm kullanıcıların çıktığına emin olunuz.", "Yıl Sonu İşlemleri", c.icon, c.buttons);
        ASSERT_EQ(watcher.seen.size(), 1u) << int(c.icon);
        const SeenBox& box = watcher.seen[0];
        EXPECT_EQ(box.title, "Yıl Sonu İşlemleri");
        EXPECT_EQ(box.text, "Bu işlem öncesinde\ntüm kullanıcıların çıktığına emin olunuz.");
        EXPECT_EQ(box.captions, c.captions);
        EXPECT_EQ(box.iconProperty, int(c.icon));
        EXPECT_EQ(box.tickPixmap, c.icon == MessageIcon::Tick);
        EXPECT_TRUE(box.plainText);

        ASSERT_EQ(answers.Shown().size(), 1u) << "the hook records what the box showed";
        const auto shown = answers.First();
        EXPECT_EQ(shown.title, box.title);
        EXPECT_EQ(shown.text, box.text);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.buttons, c.captions);
    }
}

// Each box in turn takes the next answer; an empty entry, a button the box lacks, or the end of the list take
// the box's default: Yes for Yes/No, Cancel for Yes/No/Cancel.
TEST(MessageBox, TheHookPressesTheNextAnswerOrTheDefaultWhileTheBoxIsOpenAndModal) {
    BoxWatcher watcher;
    NextAnswers answers({Answer::No, std::nullopt, Answer::Cancel, Answer::No});
    EXPECT_EQ(Show("1", "Soru", MessageIcon::Question, MessageButtons::YesNo), Answer::No);
    EXPECT_EQ(Show("2", "Soru", MessageIcon::Question, MessageButtons::YesNo), Answer::Yes);
    EXPECT_EQ(Show("3", "Soru", MessageIcon::Question, MessageButtons::YesNo), Answer::Yes) << "no Cancel here";
    EXPECT_EQ(Show("4", "Soru", MessageIcon::Question, MessageButtons::YesNoCancel), Answer::No);
    EXPECT_EQ(Show("5", "Soru", MessageIcon::Question, MessageButtons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(Show("6", "Bilgi", MessageIcon::None), Answer::Ok);
    const Strings pressed = {"&Hayır", "&Evet", "&Evet", "&Hayır", "&Vazgeç", "&Tamam"};
    ASSERT_EQ(watcher.seen.size(), pressed.size());
    for (std::size_t i = 0; i < pressed.size(); ++i) {
        EXPECT_EQ(watcher.seen[i].pressed, pressed[i]) << i;
        EXPECT_TRUE(watcher.seen[i].openWhenPressed) << i;
    }
    EXPECT_EQ(answers.Shown().size(), pressed.size());
}

// Without the hook the user answers: Escape and the close button take the last button, Enter the default.
// The step runs inside the box's own modal loop, while it is open and before its button is pressed.
TEST(MessageBox, TheHooksStepRunsWithTheOpenBoxBeforeItIsAnswered) {
    BoxWatcher watcher;
    NextAnswers answers({Answer::No, Answer::Cancel});
    std::vector<bool> openAndUnanswered;
    answers.OnShown([&](const platform::messages::ShownMessage& shown) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        openAndUnanswered.push_back(box != nullptr && box->isVisible() && box->text().toStdString() == shown.text &&
                                    !watcher.seen.empty() && watcher.seen.back().pressed.empty());
    });
    EXPECT_EQ(Show("1", "Soru", MessageIcon::Question, MessageButtons::YesNo), Answer::No);
    EXPECT_EQ(Show("2", "Soru", MessageIcon::Question, MessageButtons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(openAndUnanswered, (std::vector<bool>{true, true}));
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[0].pressed, "&Hayır");
    EXPECT_EQ(watcher.seen[1].pressed, "&Vazgeç");
}

TEST(MessageBox, TheUsersKeysAnswerWithoutTheHook) {
    struct Case {
        MessageButtons buttons;
        std::function<void(QMessageBox&)> user;
        Answer expected;
    };
    const auto key = [](Qt::Key k) { return [k](QMessageBox& box) { QTest::keyClick(&box, k); }; };
    const Case cases[] = {
        {MessageButtons::YesNo, key(Qt::Key_Escape), Answer::No},
        {MessageButtons::YesNo, key(Qt::Key_Return), Answer::Yes},
        {MessageButtons::YesNoCancel, key(Qt::Key_Escape), Answer::Cancel},
        {MessageButtons::YesNoCancel, key(Qt::Key_Return), Answer::Cancel},
        {MessageButtons::YesNo, [](QMessageBox& box) { box.close(); }, Answer::No},
        {MessageButtons::Ok, key(Qt::Key_Escape), Answer::Ok},
    };
    for (const Case& c : cases) {
        BoxWatcher watcher;
        watcher.onOpen = c.user;
        EXPECT_EQ(Show("Devam edilsin mi?", "Soru", MessageIcon::Question, c.buttons), c.expected);
        EXPECT_EQ(watcher.seen.size(), 1u);
    }
}

TEST(MessageBox, MarkupInTheTextIsShownAsText) {
    BoxWatcher watcher;
    NextAnswers answers;
    Show("<b>C:\\Firma</b>", "", MessageIcon::Exclamation);
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].text, "<b>C:\\Firma</b>");
    EXPECT_EQ(answers.First().text, "<b>C:\\Firma</b>");
}

platform::ui::WindowSpec SmallWindow(const char* caption) {
    platform::ui::WindowSpec spec;
    spec.caption = caption;
    spec.width = 120;
    spec.height = 60;
    return spec;
}

// Shows one message when it opens (and, for the outer window, runs the inner window first), then closes.
class MessageWindow : public platform::ui::WindowController {
public:
    MessageWindow(const char* caption, MessageWindow* inner) : WindowController(SmallWindow(caption)), inner_(inner) {}
    int OnWindowEvent(const platform::ui::Event& event) override {
        const int level = WindowController::OnWindowEvent(event);
        if (event.kind == platform::ui::EventKind::OpenWindow) {
            if (inner_ != nullptr) {
                inner_->Execute();
            }
            Show(Spec().caption, "", MessageIcon::None);
            PostClose();
        }
        return level;
    }

private:
    MessageWindow* inner_;
};

TEST(MessageBox, TheBoxBelongsToTheInnermostRunningWindow) {
    MessageWindow inner("iç", nullptr);
    MessageWindow outer("dış", &inner);
    BoxWatcher watcher;
    NextAnswers answers;
    outer.Execute();
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[0].text, "iç");
    EXPECT_EQ(watcher.seen[0].owner, inner.Window());
    EXPECT_EQ(watcher.seen[1].text, "dış");
    EXPECT_EQ(watcher.seen[1].owner, outer.Window()) << "the inner window's loop has ended";
    EXPECT_EQ(platform::ui::WindowController::InnermostWindow(), nullptr);
}

TEST(ErrorPresenter, FatalMessagesAppearAsMessageBoxesWithTheEndSuffix) {
    auto& errors = platform::store::GlobalErrorManager();
    std::vector<int> endings;
    errors.SetTerminator([&endings](int status) { endings.push_back(status); });
    platform::ui::Application::InstallErrorPresenter();
    BoxWatcher watcher;
    NextAnswers answers;
    errors.Fatal("Dosya Hatası", "Parametre.DAT açılamadı.");
    errors.SetPresenter({});
    errors.SetTerminator({});
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].title, "Dosya Hatası");
    EXPECT_EQ(watcher.seen[0].text, std::string("Parametre.DAT açılamadı.") + platform::store::kEndApplicationSuffix);
    EXPECT_EQ(watcher.seen[0].captions, Strings{"&Tamam"});
    EXPECT_EQ(watcher.seen[0].pressed, "&Tamam");
    EXPECT_EQ(endings, std::vector<int>{1}) << "the program ends after the message";
}

} // namespace
} // namespace ui_test
