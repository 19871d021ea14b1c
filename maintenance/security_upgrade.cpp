/*
 * Builds and runs the two BUTIL.EXE command lines that clear and then reset the owner name of each
 * file in a year folder. UpgradeYearFolder lists the files through UpgradeFiles and refuses all of
 * them when the owner is blank. For each file it checks the clear line with SaysExactly, then runs
 * both lines through the caller's runner and collects the failures. The text helpers turn a
 * blank-owner setting or a failure list into messages.
 */
#include "maintenance/security_upgrade.h"

#include "platform/os/command_line.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"

#include <algorithm>
#include <filesystem>

namespace maintenance {

namespace {

constexpr const char* kTool = "BUTIL.EXE";
// At most 20 failed names are listed; the rest are only counted.
constexpr std::size_t kFilesNamed = 20;
constexpr std::size_t kInfoChars = 260;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string OwnerSwitch(std::string_view owner) {
    return "/O" + Quoted(owner);
}

} // namespace

UpgradeCommands UpgradeCommandLines(std::string_view toolFolder, std::string_view folder, std::string_view file,
                                    std::string_view owner) {
    // Program and data paths are each quoted, so spaces in folder names stay inside one argument.
    const std::string program = Quoted(platform::os::JoinPath(toolFolder, kTool));
    const std::string data = Quoted(platform::os::JoinPath(folder, file));
    const std::string tail = " " + data + " " + OwnerSwitch(owner);
    // The lines have the forms "program" -clrowner "data" /O"owner" and "program" -setowner "data"
    // /O"owner" 2.
    return {program + " -clrowner" + tail, program + " -setowner" + tail + " 2"};
}

bool SaysExactly(std::string_view commandLine, const std::vector<std::string>& arguments) {
    // The comparison is exact and element by element, so a different argument count fails as well.
    return platform::os::SplitCommandLine(commandLine) == arguments;
}

std::vector<platform::os::DirectoryEntry> UpgradeFiles(std::string_view yearFolder) {
    std::vector<platform::os::DirectoryEntry> files;
    platform::os::ListDirectory(files, platform::os::JoinPath(yearFolder, "*.*"), 0);
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        if (a.ATTRIB != b.ATTRIB) {
            return a.ATTRIB < b.ATTRIB;
        }
        return platform::text::Compare(a.NAME, b.NAME) < 0;
    });
    return files;
}

std::vector<std::string> UpgradeYearFolder(std::string_view toolFolder, std::string_view yearFolder,
                                           std::string_view owner, const UpgradeProgress& progress,
                                           const UpgradeRunner& run) {
    const std::string folder = platform::text::Clip(yearFolder);
    const std::string ownerName = platform::text::Clip(owner);
    const std::vector<platform::os::DirectoryEntry> files = UpgradeFiles(folder);
    const std::string program = platform::os::JoinPath(toolFolder, kTool);
    std::vector<std::string> failed;
    // Checked before any run; every file is answered, so the caller reports the whole folder as
    // not done.
    if (OwnerNameIsBlank(ownerName)) {
        for (const platform::os::DirectoryEntry& file : files) {
            failed.push_back(platform::text::Clip(file.NAME));
        }
        return failed;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = platform::text::Clip(files[i].NAME);
        const std::string path = platform::os::JoinPath(folder, name);
        // Numbering starts at 1, as in "(3/12) path yükseltiliyor...", and the text is cut to 260
        // characters.
        progress(platform::text::CutChars("(" + std::to_string(i + 1) + "/" + std::to_string(files.size()) + ") " +
                                              path + " yükseltiliyor...",
                                          kInfoChars));
        const UpgradeCommands commands = UpgradeCommandLines(toolFolder, folder, name, ownerName);
        // The owner appears here without its double quotes, because the command-line split removes
        // them. Only the clear line is checked, since the set line shares its quoted parts through
        // the same tail.
        const std::vector<std::string> expected{program, "-clrowner", path, "/O" + ownerName};
        if (!SaysExactly(commands.clear, expected)) {
            failed.push_back(name);
            continue;
        }
        bool ok = true;
        // The set line is started even after a failed clear run; the file is still named only
        // once.
        for (const std::string* line : {&commands.clear, &commands.set}) {
            const platform::os::StartResult result = run(*line);
            ok = ok && result.started && result.exitCode == 0;
        }
        if (!ok) {
            failed.push_back(name);
        }
    }
    return failed;
}

std::string OwnerSettingOf(std::string_view yearFolder) {
    const std::filesystem::path folder(platform::os::ToNative(platform::text::Clip(yearFolder)));
    // For "C:\ABC\FENTAL\2024" this gives "FENTAL", so the payroll setting is chosen. A trailing
    // separator would make the parent the year folder itself.
    const std::string moduleKey = folder.parent_path().filename().string();
    return platform::text::EqualNoCase(moduleKey, "FENTAL") ? "PayrollOwnerName" : "ModuleOwnerName";
}

bool OwnerNameIsBlank(std::string_view owner) {
    std::string name = platform::text::Clip(owner);
    // One surrounding pair of single quotes is removed, so "' '" counts as blank, while a lone "'"
    // is kept and is not blank.
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
        name = name.substr(1, name.size() - 2);
    }
    // An empty name also finds no non-space character and counts as blank.
    return name.find_first_not_of(' ') == std::string::npos;
}

std::string BlankOwnerText(std::string_view setting) {
    return "Kurulum ayarları dosyasının [Deployment] bölümünde " + std::string(setting) +
           " değeri boş.|Dosyaların sahip adı boş olamaz; hiçbir dosyada işlem yapılmadı.";
}

std::string FailedUpgradeText(const std::vector<std::string>& failedFiles) {
    std::string text = "Veritabanı yükseltme işlemi aşağıdaki dosyalarda tamamlanamadı:|";
    for (std::size_t i = 0; i < failedFiles.size() && i < kFilesNamed; ++i) {
        text += "|" + failedFiles[i];
    }
    // With 23 failures, 20 are named and then "... ve 3 dosya daha" follows.
    if (failedFiles.size() > kFilesNamed) {
        text += "|... ve " + std::to_string(failedFiles.size() - kFilesNamed) + " dosya daha";
    }
    text += "||Bu dosyaları kullanan program olmadığından emin olup işlemi tekrarlayınız.";
    return text;
}

} // namespace maintenance
