/*
 * Builds the operations popup of a year-list row and answers what the chosen number needs: the
 * row's year folder, the owner name for the security upgrade and the custom command behind a
 * number. The six fixed items appear in the order of kEntryUpdate to kEntrySecurityUpgrade, so the
 * custom captions in the sub-list follow from kFirstCustomEntry.
 */
#include "console/popup/operations_popup.h"

#include "core/data/globals.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/text/chars.h"

using platform::ui::PopupEntry;
using platform::ui::PopupItem;
using platform::ui::PopupSeparator;

namespace {

// The popup takes "&" as the mark of an access key; a folder name or a caption of the user's shows its "&"
// as it is written ("A&B Ltd"), so each one is doubled.
std::string Literal(const std::string& text) {
    std::string shown;
    for (char c : text) {
        shown += c;
        if (c == '&') {
            shown += '&';
        }
    }
    return shown;
}

} // namespace

std::vector<PopupEntry> OperationsPopupEntries(const PopupRow& row, const std::vector<CustomCommand>& commands) {
    std::vector<PopupEntry> entries{
        PopupItem("Güncelleme Kontrolü"),
        PopupSeparator(),
        PopupItem("Yedek (" + Literal(row.firm) + "-" + Literal(row.moduleKey) + "-" + Literal(row.year) + ")"),
        PopupItem("Şirket Yedeği (" + Literal(row.firm) + ")"),
        PopupItem("Yıl Yedeği (" + Literal(row.year) + ")"),
        PopupSeparator(),
        PopupItem("Devir"),
        PopupSeparator(),
        PopupItem("Veritabanı Yükselt"),
    };
    // With no custom commands neither the separator nor the sub-list is added, and the popup ends
    // with the upgrade item.
    if (!commands.empty()) {
        std::vector<PopupEntry> custom;
        for (const CustomCommand& command : commands) {
            custom.push_back(PopupItem(Literal(command.caption)));
        }
        entries.push_back(PopupSeparator());
        entries.push_back(platform::ui::PopupSubList("Diğer İşlemler", std::move(custom)));
    }
    return entries;
}

std::string YearFolderOfRow(const PopupRow& row) {
    // The program folder is clipped of trailing blanks before the join, and the joined path is cut
    // to 260 characters.
    return platform::text::CutChars(
        platform::os::JoinPath(platform::text::Clip(Glo.AppPath), row.firm, row.moduleKey, row.year), 260);
}

std::string UpgradeOwnerName(const std::string& moduleKey) {
    const platform::settings::DeploymentSettings& deployment = platform::settings::Deployment();
    // Only the module key FENTAL gets the quoted payroll owner name; the key is clipped first, so
    // trailing blanks do not matter.
    if (platform::text::Clip(moduleKey) == "FENTAL") {
        return "'" + deployment.payrollOwnerName + "'";
    }
    return deployment.moduleOwnerName;
}

const CustomCommand* CustomCommandOfEntry(int number, const std::vector<CustomCommand>& commands) {
    const int index = number - kFirstCustomEntry;
    // With three commands, numbers 7, 8 and 9 give indexes 0 to 2; 6 gives -1 and 10 gives 3, both
    // nullptr.
    if (index < 0 || index >= static_cast<int>(commands.size())) {
        return nullptr;
    }
    return &commands[static_cast<std::size_t>(index)];
}
