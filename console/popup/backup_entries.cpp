/*
 * Maps the three backup numbers of the operations popup to the maintenance backup calls, giving
 * each only the parts of the row it needs.
 */
#include "console/popup/backup_entries.h"

#include "maintenance/backups.h"

using maintenance::BackupFirm;
using maintenance::BackupYear;
using maintenance::BackupYearFolder;

bool IsBackupEntry(int chosen) {
    return chosen == kEntryBackupYearFolder || chosen == kEntryBackupFirm || chosen == kEntryBackupYear;
}

bool RunBackupEntry(int chosen, const PopupRow& row) {
    switch (chosen) {
    case kEntryBackupYearFolder:
        return BackupYearFolder(row.firm, row.moduleKey, row.year);
    case kEntryBackupFirm:
        return BackupFirm(row.firm);
    case kEntryBackupYear:
        return BackupYear(row.year);
    default:
        // Any other number answers true without running anything.
        return true;
    }
}
