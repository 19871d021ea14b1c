#pragma once

#include "console/popup/custom_commands.h"
#include "platform/ui/popup.h"

#include <string>
#include <vector>

// The firm, module key and year of the year list's current row, each clipped of trailing blanks.
struct PopupRow {
    std::string firm;
    std::string moduleKey;
    std::string year;
};

// The numbers the operations popup answers for its fixed entries; the custom commands follow from 7 on,
// in the order of the command list, and 0 means nothing was chosen.
enum OperationsEntry {
    kEntryNone = 0,
    kEntryUpdate = 1,
    kEntryBackupYearFolder = 2,
    kEntryBackupFirm = 3,
    kEntryBackupYear = 4,
    kEntryYearEnd = 5,
    kEntrySecurityUpgrade = 6,
    kFirstCustomEntry = 7,
};

// The entries of the popup for a row. Folder names and captions are shown literally: a "{", "|" or a
// caption "-" is text, so every number belongs to the entry that shows it.
std::vector<platform::ui::PopupEntry> OperationsPopupEntries(const PopupRow& row,
                                                             const std::vector<CustomCommand>& commands);

// The year folder of a row below the program folder, as the maintenance tools are handed it.
std::string YearFolderOfRow(const PopupRow& row);

// The owner name of a row's module for the security upgrade, from the deployment settings: the payroll
// module's between single quotes, every other module's as it stands.
std::string UpgradeOwnerName(const std::string& moduleKey);

// The custom command a popup number starts, or nullptr when the number is not one of theirs.
const CustomCommand* CustomCommandOfEntry(int number, const std::vector<CustomCommand>& commands);
