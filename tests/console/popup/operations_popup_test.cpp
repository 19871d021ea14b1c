#include "console/popup/operations_popup.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <map>

namespace {

// The caption as the menu draws it: "&&" is a literal "&", a single "&" marks the access key and is not drawn.
std::string Shown(const QAction& action) {
    const QString text = action.text();
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown.toStdString();
}

// Every choosable action of the built menu by the number it answers, with its caption; a number that
// appears twice fails the test.
void CollectNumbers(const QMenu& menu, std::map<int, std::string>& numbers) {
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            CollectNumbers(*action->menu(), numbers);
        } else if (!action->isSeparator()) {
            const int number = action->data().toInt();
            EXPECT_TRUE(numbers.emplace(number, Shown(*action)).second) << number;
        }
    }
}

std::map<int, std::string> NumbersOf(const std::vector<platform::ui::PopupEntry>& entries) {
    std::map<int, std::string> numbers;
    const auto menu = platform::ui::BuildPopupMenu(entries);
    CollectNumbers(*menu, numbers);
    return numbers;
}

TEST(OperationsPopupTest, FixedEntriesForARowWithoutCustomCommands) {
    const auto entries = OperationsPopupEntries({"ABC", "FENTAL", "2021"}, {});
    const std::map<int, std::string> expected{
        {1, "Güncelleme Kontrolü"},
        {2, "Yedek (ABC-FENTAL-2021)"},
        {3, "Şirket Yedeği (ABC)"},
        {4, "Yıl Yedeği (2021)"},
        {5, "Devir"},
        {6, "Veritabanı Yükselt"},
    };
    EXPECT_EQ(NumbersOf(entries), expected);
    // The list ends with the security upgrade: no separator and no sub-list after it.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries.back().caption, "Veritabanı Yükselt");
    EXPECT_EQ(entries[1].kind, platform::ui::PopupEntry::Kind::Separator);
    EXPECT_EQ(entries[5].kind, platform::ui::PopupEntry::Kind::Separator);
    EXPECT_EQ(entries[7].kind, platform::ui::PopupEntry::Kind::Separator);
}

TEST(OperationsPopupTest, CustomCommandsFollowInTheirSubList) {
    const std::vector<CustomCommand> commands{{"İkinci", "b.exe"}, {"Beşinci", "e.exe"}};
    const auto entries = OperationsPopupEntries({"ABC", "LOPREN", "2020"}, commands);
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[9].kind, platform::ui::PopupEntry::Kind::Separator);
    EXPECT_EQ(entries[10].kind, platform::ui::PopupEntry::Kind::SubList);
    EXPECT_EQ(entries[10].caption, "Diğer İşlemler");
    const auto numbers = NumbersOf(entries);
    EXPECT_EQ(numbers.size(), 8u);
    EXPECT_EQ(numbers.at(7), "İkinci");
    EXPECT_EQ(numbers.at(8), "Beşinci");
    EXPECT_EQ(CustomCommandOfEntry(7, commands)->commandLine, "b.exe");
    EXPECT_EQ(CustomCommandOfEntry(8, commands)->commandLine, "e.exe");
    for (int other : {0, 1, 6, 9}) {
        EXPECT_EQ(CustomCommandOfEntry(other, commands), nullptr) << other;
    }
}

// Markup characters in folder names and captions must neither shift the numbers nor turn into separators
// or sub-lists: each number answers the entry that shows it, and the last command stays reachable.
TEST(OperationsPopupTest, MarkupInNamesAndCaptionsIsShownLiterally) {
    const std::vector<CustomCommand> commands{
        {"-", "dash.exe"}, {"a|b", "bar.exe"}, {"{x}", "brace.exe"}, {"Kar & Zarar", "kz.exe"}};
    const auto entries = OperationsPopupEntries({"A{B&C", "FENTAL", "20|21 x"}, commands);
    const auto numbers = NumbersOf(entries);
    ASSERT_EQ(numbers.size(), 10u);
    EXPECT_EQ(numbers.at(2), "Yedek (A{B&C-FENTAL-20|21 x)");
    EXPECT_EQ(numbers.at(3), "Şirket Yedeği (A{B&C)");
    EXPECT_EQ(numbers.at(4), "Yıl Yedeği (20|21 x)");
    EXPECT_EQ(numbers.at(7), "-");
    EXPECT_EQ(numbers.at(8), "a|b");
    EXPECT_EQ(numbers.at(9), "{x}");
    EXPECT_EQ(numbers.at(10), "Kar & Zarar");
    EXPECT_EQ(CustomCommandOfEntry(9, commands)->commandLine, "brace.exe");
}

} // namespace
