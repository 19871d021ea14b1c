#include "updater/conversation_text.h"

#include "platform/text/chars.h"

#include <gtest/gtest.h>

namespace {

using updater::ConversationText;

TEST(ConversationTextTest, NewestLineFirstAndEndLinesLast) {
    ConversationText text;
    text.Prepend("bir\r\n");
    text.Prepend("iki\r\n");
    text.Append("son\r\n");
    text.Prepend("üç\r\n");
    EXPECT_EQ(text.Text(), "üç\r\niki\r\nbir\r\nson\r\n");
}

// An appended line follows the text clipped of its trailing blanks.
TEST(ConversationTextTest, AppendFollowsTheClippedText) {
    ConversationText text;
    text.Prepend("yanıt   ");
    text.Append("===== Hata: x\r\n");
    EXPECT_EQ(text.Text(), "yanıt===== Hata: x\r\n");
}

// Full: a line put in front pushes the oldest characters off the end; an appended line is cut. The limit
// counts characters, so a two-byte letter at the cut is never split.
TEST(ConversationTextTest, NeverGrowsBeyondItsLimit) {
    ConversationText text;
    const std::string oldest = "ğ" + std::string(ConversationText::kLimit - 2, 'a') + "ş";
    text.Prepend(oldest);
    EXPECT_EQ(text.Characters(), ConversationText::kLimit);
    text.Prepend("yeni\r\n");
    EXPECT_EQ(text.Characters(), ConversationText::kLimit);
    EXPECT_EQ(platform::text::CharCount(text.Text()), ConversationText::kLimit);
    EXPECT_EQ(text.Text().rfind("yeni\r\nğ", 0), 0u);
    EXPECT_EQ(text.Text().back(), 'a');
    text.Append("===== Ekranı kapatabilirsiniz =====\r\n");
    EXPECT_EQ(text.Text().find("Ekran"), std::string::npos);
    EXPECT_EQ(platform::text::CharCount(text.Text()), ConversationText::kLimit);
}

TEST(ConversationTextTest, AppendedLineCutAtTheLimit) {
    ConversationText text;
    text.Prepend(std::string(ConversationText::kLimit - 3, 'x'));
    text.Append("çığ\r\n");
    EXPECT_EQ(text.Text(), std::string(ConversationText::kLimit - 3, 'x') + "çığ");
}

// A server reply may hold bytes that are no UTF-8: the count stays that of the characters the text layer
// sees, wherever the cut falls.
TEST(ConversationTextTest, BrokenBytesAtTheCut) {
    for (const std::string& tail : {std::string("\x80\x80"), std::string("\xC4"), std::string("a\xE2\x82"),
                                    std::string("\xF0\x9F\x98\x80\x80")}) {
        ConversationText text;
        text.Prepend(std::string(ConversationText::kLimit - 2, 'x') + tail);
        text.Prepend("yeni\r\n");
        EXPECT_EQ(platform::text::CharCount(text.Text()), ConversationText::kLimit);
        EXPECT_EQ(text.Characters(), ConversationText::kLimit);
    }
}

} // namespace
