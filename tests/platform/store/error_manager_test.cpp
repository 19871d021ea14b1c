// The error manager's messages: placeholders filled once, notices that go on, fatal errors that end.

#include "platform/store/error_manager.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>

namespace store_test {
namespace {

using namespace platform::store;

TEST(ErrorManagerTest, PlaceholdersAreFilledOnceFromLeftToRight) {
    struct Case {
        const char* text;
        const char* file;
        const char* error;
        const char* expected;
    };
    // The second case shows that replaced values are not scanned again, and the third shows that
    // unknown or partial names and a bare "%" are left untouched.
    const Case cases[] = {
        {"(%File) tablosu açılamadı.  Hata: %ErrorText.", "C:\\P\\Parametre.DAT", "kilitli",
         "(C:\\P\\Parametre.DAT) tablosu açılamadı.  Hata: kilitli."},
        // A value that itself looks like a placeholder is shown as it is.
        {"%File / %ErrorText", "%ErrorText.DAT", "%File", "%ErrorText.DAT / %File"},
        {"%Fil %Other 100%", "x", "y", "%Fil %Other 100%"},
    };
    for (const auto& c : cases) {
        // The map keys are the placeholder names without their "%".
        EXPECT_EQ(FillPlaceholders(c.text, {{"File", c.file}, {"ErrorText", c.error}}), c.expected) << c.text;
    }
}

TEST(ErrorManagerTest, NoticeGoesOnAndFatalEndsWithStatusOne) {
    ErrorManager manager;
    tavlo::test::RecordingErrors errors(manager);
    manager.Notice("Başlık", "Metin");
    EXPECT_TRUE(errors.endings.empty());
    // A fatal error records a second message with the suffix, only an Ok button, and one ending
    // with status 1; the earlier Notice recorded no ending.
    manager.Fatal("Hata", "Bitti");
    ASSERT_EQ(errors.messages.size(), 2u);
    EXPECT_EQ(errors.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(errors.messages[1].text, "Bitti  Press OK to end this application");
    EXPECT_EQ(errors.messages[1].buttons, std::vector<Answer>{Answer::Ok});
    EXPECT_EQ(errors.endings, std::vector<int>{1});
}

TEST(ErrorManagerTest, ProcedureNamesStackAndAnEmptyNamePops) {
    ErrorManager manager;
    manager.PushProcedureName("Main");
    manager.PushProcedureName("Parameters");
    EXPECT_EQ(manager.ProcedureName(), "Parameters");
    manager.PushProcedureName("");
    EXPECT_EQ(manager.ProcedureName(), "Main");
    // Each empty name pops one entry, and popping past the last entry leaves an empty name rather
    // than failing.
    manager.PushProcedureName("");
    manager.PushProcedureName("");
    EXPECT_EQ(manager.ProcedureName(), "");
}

} // namespace
} // namespace store_test
