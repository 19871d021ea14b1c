/*
 * Turns popup text or built entries into a menu and answers the number of the item chosen.
 * ParsePopupText splits the text at top-level "|" and then reads each part as a separator, an
 * item, or a caption with a braced sub-list that is parsed again. BuildPopupMenu numbers the items
 * from 1 in one count shared by every sub-menu, and CountChoosable counts them the same way.
 * ShowPopup returns 0 for no choice.
 */
#include "platform/ui/popup.h"

#include <QCursor>
#include <QMenu>

#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

// Splits at "|" outside braces; the braces of a sub-list stay with their entry.
std::vector<std::string_view> SplitEntries(std::string_view text) {
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && depth > 0) {
            --depth;
        } else if (text[i] == '|' && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last part is always added, so "A|B{x|y}|-" gives "A", "B{x|y}" and "-", and a trailing
    // "a|" gives an item with an empty caption.
    parts.push_back(text.substr(start));
    return parts;
}

PopupEntry ParseEntry(std::string_view part) {
    if (part == "-") {
        return PopupSeparator();
    }
    // The first '{' ends the caption. The closing brace is dropped only when it comes last, so
    // "B{x" still makes a sub-list B holding x, and braces inside are handled by the recursive
    // parse.
    const std::size_t open = part.find('{');
    if (open == std::string_view::npos) {
        return PopupItem(std::string(part));
    }
    std::string_view inner = part.substr(open + 1);
    if (!inner.empty() && inner.back() == '}') {
        inner.remove_suffix(1);
    }
    return PopupSubList(std::string(part.substr(0, open)), ParsePopupText(inner));
}

// number is passed by reference so that sub-menus keep counting: "A|B{x|y}|C" numbers A 1, x 2, y
// 3 and C 4.
void AddEntries(QMenu& menu, const std::vector<PopupEntry>& entries, int& number) {
    for (const PopupEntry& entry : entries) {
        switch (entry.kind) {
        case PopupEntry::Kind::Separator:
            menu.addSeparator();
            break;
        case PopupEntry::Kind::SubList: {
            QMenu* sub = menu.addMenu(ToQ(entry.caption));
            AddEntries(*sub, entry.children, number);
            break;
        }
        case PopupEntry::Kind::Item: {
            QAction* action = menu.addAction(ToQ(entry.caption));
            action->setData(++number);
            break;
        }
        }
    }
}

} // namespace

PopupEntry PopupItem(std::string caption) {
    return PopupEntry{PopupEntry::Kind::Item, std::move(caption), {}};
}

PopupEntry PopupSeparator() {
    return PopupEntry{PopupEntry::Kind::Separator, "-", {}};
}

PopupEntry PopupSubList(std::string caption, std::vector<PopupEntry> children) {
    return PopupEntry{PopupEntry::Kind::SubList, std::move(caption), std::move(children)};
}

std::vector<PopupEntry> ParsePopupText(std::string_view text) {
    std::vector<PopupEntry> entries;
    // Empty text gives no entries, not a single item with an empty caption.
    if (text.empty()) {
        return entries;
    }
    for (std::string_view part : SplitEntries(text)) {
        entries.push_back(ParseEntry(part));
    }
    return entries;
}

std::unique_ptr<QMenu> BuildPopupMenu(const std::vector<PopupEntry>& entries, QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    int number = 0;
    AddEntries(*menu, entries, number);
    return menu;
}

int CountChoosable(const std::vector<PopupEntry>& entries) {
    int count = 0;
    for (const PopupEntry& entry : entries) {
        // A separator has no children and adds 0; a sub-list adds only its own items, as
        // AddEntries numbers them.
        count += entry.kind == PopupEntry::Kind::Item ? 1 : CountChoosable(entry.children);
    }
    return count;
}

int ShowPopup(const std::vector<PopupEntry>& entries, QPoint at) {
    // A menu with no parent, freed by the unique_ptr when ShowPopup returns.
    const std::unique_ptr<QMenu> menu = BuildPopupMenu(entries);
    // Captions keep their ampersands as access keys, as the system's popups have them.
    const QAction* chosen = menu->exec(at);
    // A dismissed menu gives a null action; items start at 1, so 0 cannot be mistaken for a
    // choice.
    return chosen == nullptr ? 0 : chosen->data().toInt();
}

int ShowPopup(const std::vector<PopupEntry>& entries) {
    return ShowPopup(entries, QCursor::pos());
}

int ShowPopupText(std::string_view text) {
    return ShowPopup(ParsePopupText(text));
}

} // namespace platform::ui
