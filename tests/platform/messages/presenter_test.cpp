// The program's presenter: what every layer's messages go through, and the store's error manager forwarding to
// it unless it has a presenter of its own.

#include "platform/messages/next_answers.h"
#include "platform/messages/presenter.h"
#include "platform/store/error_manager.h"
#include "platform/text/locale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::messages::Answer;
using platform::messages::InstallPresenter;
using platform::messages::Message;
using platform::messages::MessageButtons;
using platform::messages::MessageIcon;
using platform::messages::NextAnswers;
using platform::messages::Show;
using Strings = std::vector<std::string>;

// Installs a presenter that records and answers `answer`; puts the default back when it ends.
class RecordingPresenter {
public:
    explicit RecordingPresenter(Answer answer = Answer::Ok) {
        // The lambda keeps `this`, so the object must stay where it is for as long as it is
        // installed.
        InstallPresenter([this, answer](const Message& message) {
            shown.push_back(message);
            return answer;
        });
    }
    // An empty function puts the default presenter back, as the later test that writes to standard
    // error shows.
    ~RecordingPresenter() { InstallPresenter({}); }
    // Copying is deleted because a copy's shown list would never be filled, and each destructor
    // would reinstall the default.
    RecordingPresenter(const RecordingPresenter&) = delete;
    RecordingPresenter& operator=(const RecordingPresenter&) = delete;

    std::vector<Message> shown;
};

// The default presenter writes "title: text" to standard error, with each '|' in the text written
// as a line break. It answers the default button without asking; when no default index is given
// that is the first button, here No.
TEST(Presenter, TheDefaultWritesToStandardErrorWithRealLineBreaksAndAnswersItsDefaultButton) {
    testing::internal::CaptureStderr();
    // The brace form is title, text, icon, buttons and an optional default index.
    const Answer answer = Show({"Başlık", "bir|iki", MessageIcon::Question, {Answer::No, Answer::Yes}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Başlık: bir\niki\n");
    EXPECT_EQ(answer, Answer::No);

    testing::internal::CaptureStderr();
    EXPECT_EQ(Show({"", "x", MessageIcon::None, {}}), Answer::Ok) << "no buttons answer OK";
    EXPECT_EQ(Show({"", "x", MessageIcon::None, {Answer::Yes, Answer::No}, 1}), Answer::No);
    // The four-argument Show takes the text before the title. A button set carries its own
    // default: YesNo answers Yes and YesNoCancel answers Cancel.
    EXPECT_EQ(Show("x", "", MessageIcon::Question, MessageButtons::YesNo), Answer::Yes);
    EXPECT_EQ(Show("x", "", MessageIcon::Question, MessageButtons::YesNoCancel), Answer::Cancel);
    // Ending the capture discards the lines these calls wrote.
    testing::internal::GetCapturedStderr();
}

TEST(Message, TheAnswersCarryTheInstalledCaptions) {
    // Captions come from the installed locale, so the Turkish one is installed before they are
    // read. Each caption keeps its '&' as part of the text.
    platform::text::InstallTurkishLocale();
    const struct {
        Answer answer;
        const char* caption;
    } cases[] = {
        {Answer::Ok, "&Tamam"},      {Answer::Yes, "&Evet"},       {Answer::No, "&Hayır"},
        {Answer::Abort, "&Durdur"},  {Answer::Retry, "D&evam Et"}, {Answer::Ignore, "&Yeniden Dene"},
        {Answer::Cancel, "&Vazgeç"}, {Answer::Help, "Y&ardım"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::messages::Caption(c.answer), c.caption);
    }
}

// The program's button sets as messages: the buttons in order and the default each set has.
TEST(Message, TheButtonSetsHaveTheirDefaults) {
    const struct {
        MessageButtons buttons;
        std::vector<Answer> shown;
        Answer defaultAnswer;
    } cases[] = {
        {MessageButtons::Ok, {Answer::Ok}, Answer::Ok},
        {MessageButtons::YesNo, {Answer::Yes, Answer::No}, Answer::Yes},
        {MessageButtons::YesNoCancel, {Answer::Yes, Answer::No, Answer::Cancel}, Answer::Cancel},
    };
    for (const auto& c : cases) {
        // MessageOf takes the text first and the title second, the same order as the four-argument
        // Show.
        const Message message = platform::messages::MessageOf("metin", "başlık", MessageIcon::Question, c.buttons);
        EXPECT_EQ(message.title, "başlık");
        EXPECT_EQ(message.text, "metin");
        EXPECT_EQ(platform::messages::ShownButtons(message), c.shown);
        EXPECT_EQ(platform::messages::DefaultAnswer(message), c.defaultAnswer);
    }
    // Default index 5 with a single button falls back to that button.
    EXPECT_EQ(platform::messages::DefaultAnswer({"", "", MessageIcon::None, {Answer::Yes}, 5}), Answer::Yes)
        << "a default past the end takes the last button";
}

// The default presenter shows no box, so without the hook a test could not choose its answer.
TEST(NextAnswers, TheDefaultPresenterIsAnsweredAndRecordedByTheHook) {
    // The recorded buttons are captions, so the installed locale decides how they read.
    platform::text::InstallTurkishLocale();
    // Standard error is captured so that anything the default presenter writes stays out of the
    // test output.
    testing::internal::CaptureStderr();
    {
        // Entries are used in order, one per box. An empty entry, or an answer that is not among
        // the box's buttons, falls back to the box's default, and so does every box after the list
        // runs out.
        NextAnswers answers({Answer::No, std::nullopt, Answer::Retry});
        EXPECT_EQ(Show("bir|iki", "Soru", MessageIcon::Question, MessageButtons::YesNo), Answer::No);
        EXPECT_EQ(Show("", "", MessageIcon::None, MessageButtons::YesNoCancel), Answer::Cancel) << "empty entry";
        EXPECT_EQ(Show("", "", MessageIcon::None, MessageButtons::YesNo), Answer::Yes) << "no such button";
        EXPECT_EQ(Show("", "", MessageIcon::None, MessageButtons::YesNo), Answer::Yes) << "the list has run out";
        const auto shown = answers.Shown();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0].title, "Soru");
        // The recorded text has each '|' turned into a line break, just as the default presenter
        // writes it.
        EXPECT_EQ(shown[0].text, "bir\niki");
        EXPECT_EQ(shown[0].icon, MessageIcon::Question);
        EXPECT_EQ(shown[0].buttons, (Strings{"&Evet", "&Hayır"}));
        EXPECT_EQ(shown[1].buttons, (Strings{"&Evet", "&Hayır", "&Vazgeç"}));
        EXPECT_EQ(answers.First().title, "Soru");
    }
    // With nothing shown, First gives an empty message rather than failing.
    NextAnswers none;
    EXPECT_TRUE(none.Shown().empty());
    EXPECT_EQ(none.First().title, "");
    EXPECT_EQ(none.First().buttons, Strings{});
    testing::internal::GetCapturedStderr();
}

TEST(NextAnswers, AHookMadeMeanwhileTakesOverUntilItEnds) {
    testing::internal::CaptureStderr();
    // The outer hook's entries stay unused while the inner one exists. After the inner hook ends,
    // the next box takes the outer's first entry and only that box is recorded by the outer.
    NextAnswers outer({Answer::No, Answer::No});
    {
        NextAnswers inner({Answer::Yes});
        EXPECT_EQ(Show("iç", "", MessageIcon::None, MessageButtons::YesNo), Answer::Yes);
        EXPECT_EQ(inner.Shown().size(), 1u);
    }
    EXPECT_EQ(Show("dış", "", MessageIcon::None, MessageButtons::YesNo), Answer::No);
    ASSERT_EQ(outer.Shown().size(), 1u);
    EXPECT_EQ(outer.First().text, "dış");
    testing::internal::GetCapturedStderr();
}

// The step sees each box before Show returns; a box it shows itself is recorded and answered in turn, the
// outer box waiting for its answer until the step has ended.
TEST(NextAnswers, TheStepRunsWithEachBoxBeforeShowReturns) {
    testing::internal::CaptureStderr();
    NextAnswers answers({Answer::No, Answer::Yes});
    Strings steps;
    // The step runs before Show returns. A box shown from inside it takes the next entry (Yes) and
    // is recorded second, while the outer Show still returns the first entry (No).
    answers.OnShown([&](const platform::messages::ShownMessage& shown) {
        steps.push_back(shown.text);
        if (shown.text == "dış") {
            EXPECT_EQ(Show("iç", "", MessageIcon::None, MessageButtons::YesNo), Answer::Yes);
        }
    });
    EXPECT_EQ(Show("dış", "", MessageIcon::None, MessageButtons::YesNo), Answer::No);
    EXPECT_EQ(steps, (Strings{"dış", "iç"}));
    ASSERT_EQ(answers.Shown().size(), 2u);
    EXPECT_EQ(answers.Shown()[1].text, "iç");
    testing::internal::GetCapturedStderr();
}

TEST(NextAnswers, MessagesOfAnotherThreadAreAnsweredAndRecorded) {
    testing::internal::CaptureStderr();
    // All four entries are the same, so the order in which the threads take them cannot change the
    // result.
    NextAnswers answers({Answer::No, Answer::No, Answer::No, Answer::No});
    // Help is not a YesNo button, so a slot still holding Help shows that a thread's Show never
    // wrote its answer.
    std::vector<Answer> got(4, Answer::Help);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i) {
        threads.emplace_back(
            [&got, i] { got[i] = Show("iş parçacığı", "", MessageIcon::None, MessageButtons::YesNo); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(got, std::vector<Answer>(4, Answer::No));
    EXPECT_EQ(answers.Shown().size(), 4u);
    testing::internal::GetCapturedStderr();
}

// An installed presenter of a test decides for itself: the hook answers only presenters that show boxes.
TEST(NextAnswers, AnInstalledPresenterIsNotAnsweredByTheHook) {
    // The hook answers only the default presenter. With a recording presenter installed, the box
    // goes to that presenter and the hook records nothing.
    NextAnswers answers({Answer::No});
    RecordingPresenter presenter(Answer::Yes);
    EXPECT_EQ(Show("x", "", MessageIcon::None, MessageButtons::YesNo), Answer::Yes);
    EXPECT_TRUE(answers.Shown().empty());
}

TEST(Presenter, AnInstalledPresenterTakesEveryMessageUntilTheDefaultIsPutBack) {
    {
        RecordingPresenter presenter(Answer::Yes);
        EXPECT_EQ(Show({"T", "metin", MessageIcon::Exclamation, {Answer::Ok}}), Answer::Yes);
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(presenter.shown[0].title, "T");
        EXPECT_EQ(presenter.shown[0].icon, MessageIcon::Exclamation);
    }
    // Once the recording presenter's destructor has run, the default presenter writes again.
    testing::internal::CaptureStderr();
    Show({"Sonra", "varsayılan", MessageIcon::None, {Answer::Ok}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sonra: varsayılan\n");
}

TEST(Presenter, TheStoresErrorManagerShowsThroughTheInstalledPresenterUnlessItHasItsOwn) {
    RecordingPresenter program;
    platform::store::ErrorManager errors;
    // The terminator is replaced with one that does nothing, so the Fatal call below returns to
    // the test.
    errors.SetTerminator([](int) {});
    // Here the title comes first and the text second.
    errors.Notice("Dosya", "kilitli");
    ASSERT_EQ(program.shown.size(), 1u);
    EXPECT_EQ(program.shown[0].text, "kilitli");

    std::vector<Message> own;
    // While the manager has a presenter of its own, its messages go there instead of to the
    // installed one.
    errors.SetPresenter([&own](const Message& message) {
        own.push_back(message);
        return Answer::Ok;
    });
    errors.Fatal("Dosya", "bozuk");
    EXPECT_EQ(program.shown.size(), 1u) << "a presenter of its own takes the manager's messages";
    ASSERT_EQ(own.size(), 1u);

    // An empty function clears the manager's own presenter.
    errors.SetPresenter({});
    errors.Notice("Dosya", "yine");
    EXPECT_EQ(program.shown.size(), 2u) << "an empty presenter goes back to the program's";
}

} // namespace
