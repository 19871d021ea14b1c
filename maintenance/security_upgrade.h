#pragma once

#include "platform/os/directory.h"
#include "platform/os/process.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace maintenance {

// The two runs of the record manager's maintenance program for one file: the owner name cleared, then
// set again with the further argument "2".
struct UpgradeCommands {
    std::string clear;
    std::string set;
};

// toolFolder holds BUTIL.EXE; folder and file name the data file; owner is put between double quotes
// after "/O" as it comes (the payroll's own single quotes included).
UpgradeCommands UpgradeCommandLines(std::string_view toolFolder, std::string_view folder, std::string_view file,
                                    std::string_view owner);

// True when the command line reaches the program as exactly these arguments: a quote or a backslash
// before a quote in a folder, file or owner name would otherwise split or join the arguments and hand the
// program something else than the file to work on.
bool SaysExactly(std::string_view commandLine, const std::vector<std::string>& arguments);

// The plain files of the year folder, hidden and system files left out, in the order of their attribute
// byte; files of equal attributes in name order.
std::vector<platform::os::DirectoryEntry> UpgradeFiles(std::string_view yearFolder);

// Shows "(i/n) path yükseltiliyor..." before the two runs of file i.
using UpgradeProgress = std::function<void(const std::string& text)>;
// Starts a command line and waits for its end.
using UpgradeRunner = std::function<platform::os::StartResult(std::string_view commandLine)>;

// Runs both command lines for every file of the year folder, one run at a time; answers the names of the
// files for which a run could not start or ended with a non-zero exit code, or whose name could not be
// handed over safely (those are not run at all). A blank owner name runs nothing and answers every file.
std::vector<std::string> UpgradeYearFolder(std::string_view toolFolder, std::string_view yearFolder,
                                           std::string_view owner, const UpgradeProgress& progress,
                                           const UpgradeRunner& run);

// The deployment setting an owner name comes from, by the module key of the year folder (its parent
// folder's name): the payroll's own, or the one of the other modules.
std::string OwnerSettingOf(std::string_view yearFolder);

// True when the owner name to set is blank, the single quotes around the payroll's name not counted. The
// maintenance program takes a blank name as "no owner": the clear run would go through and the set run
// leave every file of the folder unprotected.
bool OwnerNameIsBlank(std::string_view owner);

// The refusal shown instead of any run when the owner name is blank; it names the missing setting.
std::string BlankOwnerText(std::string_view setting);

// The closing message after failed runs: the exclamation names the files, at most a screenful of them.
std::string FailedUpgradeText(const std::vector<std::string>& failedFiles);

} // namespace maintenance
