#pragma once

#include <QPoint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QMenu;
class QWidget;

namespace platform::ui {

// One entry of a popup list. Built from a structured list, captions are shown exactly as given: "{", "}",
// "|" or a caption "-" are text, never markup.
struct PopupEntry {
    enum class Kind { Item, Separator, SubList };
    Kind kind = Kind::Item;
    std::string caption;
    std::vector<PopupEntry> children; // entries of a sub-list
};

PopupEntry PopupItem(std::string caption);
PopupEntry PopupSeparator();
PopupEntry PopupSubList(std::string caption, std::vector<PopupEntry> children);

// The popup text: "|" separates entries, "-" alone is a separator line, "caption{a|b}" a sub-list.
std::vector<PopupEntry> ParsePopupText(std::string_view text);

// A menu of the entries: each choosable entry's QAction carries its number in data(), counted from 1 in the
// order of the entries, sub-lists continuing the count; separators and sub-list captions count not.
std::unique_ptr<QMenu> BuildPopupMenu(const std::vector<PopupEntry>& entries, QWidget* parent = nullptr);

// Shows the popup at the point (the mouse position by default) and answers the chosen entry's number, or 0.
int ShowPopup(const std::vector<PopupEntry>& entries, QPoint at);
int ShowPopup(const std::vector<PopupEntry>& entries);
int ShowPopupText(std::string_view text);

// Number of choosable entries, the count ShowPopup's numbers run up to.
int CountChoosable(const std::vector<PopupEntry>& entries);

} // namespace platform::ui
