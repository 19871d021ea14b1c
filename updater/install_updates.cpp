/*
 * Installs the files waiting in the updater folder over the program files, one at a time.
 * InstallUpdates lists the updater folder into run.LOCALDIRQUEUE, drops every name kept out of an
 * update, warns once when anything is left, then gives InstallFile one InstallJob per file. Its
 * archiving callback puts a line into the conversation field just before the old file is archived.
 * Whether signatures are checked comes from run.checkSignatures when the run set it, and otherwise
 * from the parameter at this moment. A file that fails is logged and reported, and the loop goes
 * on.
 */
#include "updater/install_updates.h"

#include "core/data/get_parameter.h"
#include "core/data/parameter_names.h"
#include "platform/messages/presenter.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/window_controller.h"
#include "updater/install_exclusions.h"
#include "updater/install_file.h"
#include "updater/update_log.h"
#include "updater/updater_window_spec.h"

#include <algorithm>

namespace updater {

namespace {

using platform::messages::MessageIcon;

bool IsProgramOrLibrary(const std::string& name) {
    const std::string upper = platform::text::Upper(name);
    const auto endsWith = [&upper](std::string_view tail) {
        // Compares the suffix of the upper-cased name, so "app.Exe" matches ".EXE". A name shorter
        // than the tail fails the size test before compare is reached.
        return upper.size() >= tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".EXE") || endsWith(".DLL");
}

void ReportNotInstalled(const std::string& local) {
    // The number stands where a move's answer stood: 0, it did not succeed.
    WriteUpdateLog("-- Güncelleme Hatası: (0) " + local);
    platform::messages::Show("Güncelleme işleminde hata oluştu.|" + local, "Orvak Update", MessageIcon::Exclamation);
}

// Taken again for every file: the archive belongs to the current folder of the moment.
std::string ArchiveFolder(const UpdaterRun& run) {
    // The result ends with the separator, which is the form InstallJob's archiveFolder expects.
    return platform::os::JoinPath(platform::os::CurrentFolder(), run.UpdateFolderName, kArchiveFolderName) +
           platform::os::kSeparator;
}

} // namespace

int InstallUpdates(UpdaterRun& run, platform::ui::WindowController& window) {
    const std::string localFolder = platform::text::Clip(run.settings.PLOCALFILENAME);
    const std::string updateFolder = platform::os::JoinPath(localFolder, run.UpdateFolderName);
    run.LOCALDIRQUEUE.clear();
    platform::os::ListDirectory(run.LOCALDIRQUEUE, platform::os::JoinPath(updateFolder, "*.*"), 0);
    std::erase_if(run.LOCALDIRQUEUE,
                  [](const platform::os::DirectoryEntry& entry) { return IsKeptOutOfUpdate(entry.NAME); });
    // An unset value means the check is read from DijitalSertifika now, after the downloads.
    const bool checkSignatures = run.checkSignatures.value_or(SignatureCheckInForce());
    if (!run.LOCALDIRQUEUE.empty()) {
        platform::messages::Show(
            "Program dosyaları güncellenecektir. Lütfen tüm kullanıcıların programdan çıktığından emin olunuz.",
            "Program Güncellemesi", MessageIcon::Tick);
    }
    ShowStatus(window, "Güncellemeler yükleniyor...");
    for (const platform::os::DirectoryEntry& entry : run.LOCALDIRQUEUE) {
        const std::string name = platform::text::Clip(entry.NAME);
        InstallJob job;
        job.local = platform::os::JoinPath(localFolder, name);
        job.downloaded = platform::os::JoinPath(updateFolder, name);
        job.archiveFolder = ArchiveFolder(run);
        // Only ".EXE" and ".DLL" names are verified. Every other file is installed unchecked, even
        // when checks are in force.
        job.checkSignature = checkSignatures && IsProgramOrLibrary(name);
        const InstallOutcome outcome = InstallFile(job, [&] {
            run.conversation.Prepend("-- Arşivleniyor: " + job.local + "\r\n");
            window.SetText("?CONVERSATION", run.conversation.Text());
        });
        // DownloadLeft is reported too, although the new file is already in place.
        if (outcome != InstallOutcome::Installed) {
            ReportNotInstalled(job.local);
        }
    }
    return 0;
}

bool SignatureCheckInForce() {
    return platform::text::Clip(GetParameter(parameter_names::DijitalSertifika)).empty();
}

} // namespace updater
