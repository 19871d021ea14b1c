#pragma once

#include "console/popup/operations_popup.h"

// The popup's three backup entries.
bool IsBackupEntry(int chosen);

// Runs the backup of a backup entry for the row; false when it stopped because the backup folder the
// parameters name does not exist (the window is then not refreshed and the popup answers "handled").
bool RunBackupEntry(int chosen, const PopupRow& row);
