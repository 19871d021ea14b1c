/*
 * Builds the operations popup for a selected row and maps a chosen entry number back to a custom
 * command. The fixed items put the row's firm, module key and year into their captions. Custom
 * commands, when there are any, come after a separator as one sub-list, in the order given.
 */
#include "core/windows/operations_popup.h"

using platform::ui::PopupEntry;
using platform::ui::PopupItem;
using platform::ui::PopupSeparator;

std::vector<PopupEntry> OperationsPopupEntries(const PopupRow& row, const std::vector<CustomCommand>& commands) {
    std::vector<PopupEntry> entries{
        PopupItem("Güncelleme Kontrolü"),
        PopupSeparator(),
        PopupItem("Yedek (" + row.firm + "-" + row.moduleKey + "-" + row.year + ")"),
        PopupItem("Şirket Yedeği (" + row.firm + ")"),
        PopupItem("Yıl Yedeği (" + row.year + ")"),
        PopupSeparator(),
        PopupItem("Devir"),
        PopupSeparator(),
        PopupItem("Veritabanı Yükselt"),
    };
    // With no custom commands, neither the separator nor the sub-list is added, so the menu ends
    // at the last fixed item.
    if (!commands.empty()) {
        std::vector<PopupEntry> custom;
        for (const CustomCommand& command : commands) {
            custom.push_back(PopupItem(command.caption));
        }
        entries.push_back(PopupSeparator());
        entries.push_back(platform::ui::PopupSubList("Diğer İşlemler", std::move(custom)));
    }
    return entries;
}

const CustomCommand* CustomCommandOfEntry(int number, const std::vector<CustomCommand>& commands) {
    // Entry numbers from kFirstCustomEntry on map to commands in order: kFirstCustomEntry gives
    // commands[0]. Any number outside the list, including kFirstCustomEntry + commands.size(),
    // gives null.
    const int index = number - kFirstCustomEntry;
    if (index < 0 || index >= static_cast<int>(commands.size())) {
        return nullptr;
    }
    return &commands[static_cast<std::size_t>(index)];
}
