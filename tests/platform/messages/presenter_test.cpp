// The program's presenter: what every layer's messages go through, and the store's error manager forwarding to
// it unless it has a presenter of its own.

#include "platform/messages/presenter.h"
#include "platform/store/error_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::messages::Button;
using platform::messages::InstallPresenter;
using platform::messages::Message;
using platform::messages::MessageIcon;
using platform::messages::Show;

// Installs a presenter that records and answers `answer`; puts the default back when it ends.
class RecordingPresenter {
public:
    explicit RecordingPresenter(Button answer = Button::Ok) {
        InstallPresenter([this, answer](const Message& message) {
            shown.push_back(message);
            return answer;
        });
    }
    ~RecordingPresenter() { InstallPresenter({}); }
    RecordingPresenter(const RecordingPresenter&) = delete;
    RecordingPresenter& operator=(const RecordingPresenter&) = delete;

    std::vector<Message> shown;
};

TEST(Presenter, TheDefaultWritesToStandardErrorWithRealLineBreaksAndAnswersTheFirstButton) {
    testing::internal::CaptureStderr();
    const Button answer = Show({"Başlık", "bir|iki", MessageIcon::Question, {Button::No, Button::Yes}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Başlık: bir\niki\n");
    EXPECT_EQ(answer, Button::No);

    testing::internal::CaptureStderr();
    EXPECT_EQ(Show({"", "x", MessageIcon::None, {}}), Button::Ok) << "no buttons answer OK";
    testing::internal::GetCapturedStderr();
}

TEST(Presenter, AnInstalledPresenterTakesEveryMessageUntilTheDefaultIsPutBack) {
    {
        RecordingPresenter presenter(Button::Yes);
        EXPECT_EQ(Show({"T", "metin", MessageIcon::Exclamation, {Button::Ok}}), Button::Yes);
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(presenter.shown[0].title, "T");
        EXPECT_EQ(presenter.shown[0].icon, MessageIcon::Exclamation);
    }
    testing::internal::CaptureStderr();
    Show({"Sonra", "varsayılan", MessageIcon::None, {Button::Ok}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sonra: varsayılan\n");
}

TEST(Presenter, TheStoresErrorManagerShowsThroughTheInstalledPresenterUnlessItHasItsOwn) {
    RecordingPresenter program;
    platform::store::ErrorManager errors;
    errors.SetTerminator([](int) {});
    errors.Notice("Dosya", "kilitli");
    ASSERT_EQ(program.shown.size(), 1u);
    EXPECT_EQ(program.shown[0].text, "kilitli");

    std::vector<Message> own;
    errors.SetPresenter([&own](const Message& message) {
        own.push_back(message);
        return Button::Ok;
    });
    errors.Fatal("Dosya", "bozuk");
    EXPECT_EQ(program.shown.size(), 1u) << "a presenter of its own takes the manager's messages";
    ASSERT_EQ(own.size(), 1u);

    errors.SetPresenter({});
    errors.Notice("Dosya", "yine");
    EXPECT_EQ(program.shown.size(), 2u) << "an empty presenter goes back to the program's";
}

} // namespace
