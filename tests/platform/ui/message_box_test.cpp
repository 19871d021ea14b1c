// Message boxes: lines, titles, icons and the installed Turkish captions, seen on the real box.
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/store/error_manager.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "support/ui_modal_answerer.h"

namespace ui_test {
namespace {

using platform::ui::Button;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;
using platform::ui::ShowMessage;
using tavlo::test::ModalAnswerer;
using Strings = std::vector<std::string>;

TEST(ShowMessage, ShowsTitleLinesIconAndTurkishCaptions) {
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
    };
    for (const Case& c : cases) {
        ModalAnswerer answerer;
        ShowMessage("Bu işlem öncesinde|tüm kullanıcıların çıktığına emin olunuz.", "Yıl Sonu İşlemleri", c.icon,
                    c.buttons);
        ASSERT_EQ(answerer.Shown().size(), 1u) << int(c.icon);
        const auto shown = answerer.First();
        EXPECT_EQ(shown.title, "Yıl Sonu İşlemleri");
        EXPECT_EQ(shown.text, "Bu işlem öncesinde\ntüm kullanıcıların çıktığına emin olunuz.");
        EXPECT_EQ(shown.icon, int(c.icon));
        EXPECT_EQ(shown.buttons, c.captions);
    }
}

TEST(ShowMessage, AnswersTheButtonPressed) {
    struct Case {
        const char* press;
        Button expected;
    };
    for (const Case& c : {Case{"&Evet", Button::Yes}, Case{"&Hayır", Button::No}}) {
        ModalAnswerer answerer({c.press});
        EXPECT_EQ(ShowMessage("Devam edilsin mi?", "Soru", MessageIcon::Question, MessageButtons::YesNo), c.expected);
    }
    ModalAnswerer answerer;
    EXPECT_EQ(ShowMessage("Tamam", "", MessageIcon::None), Button::Ok);
}

TEST(ShowMessage, MarkupInTheTextIsShownAsText) {
    ModalAnswerer answerer;
    ShowMessage("<b>C:\\Firma</b>", "", MessageIcon::Exclamation);
    EXPECT_EQ(answerer.First().text, "<b>C:\\Firma</b>");
}

TEST(ErrorPresenter, FatalMessagesAppearAsMessageBoxesWithTheEndSuffix) {
    auto& errors = platform::store::GlobalErrorManager();
    std::vector<int> endings;
    errors.SetTerminator([&endings](int status) { endings.push_back(status); });
    platform::ui::Application::InstallErrorPresenter();
    ModalAnswerer answerer;
    errors.Fatal("Dosya Hatası", "Parametre.DAT açılamadı.");
    errors.SetPresenter({});
    errors.SetTerminator({});
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Dosya Hatası");
    EXPECT_EQ(answerer.First().text, std::string("Parametre.DAT açılamadı.") + platform::store::kEndApplicationSuffix);
    EXPECT_EQ(answerer.First().buttons, Strings{"&Tamam"});
    EXPECT_EQ(endings, std::vector<int>{1}) << "the program ends after the message";
}

} // namespace
} // namespace ui_test
