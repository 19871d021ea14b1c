#include "updater/update_walk.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/net/net_ftp_client.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/window_controller.h"
#include "updater/install_exclusions.h"
#include "updater/install_updates.h"
#include "updater/update_log.h"
#include "updater/updater_window_spec.h"

#include <QProgressBar>
#include <algorithm>

namespace updater {

namespace {

constexpr const char* kRegisterKey = "Upd:KyUpdates";
constexpr const char* kPublicFolder = "/_Public";

} // namespace

UpdateWalk::UpdateWalk(UpdaterRun& run, platform::ui::WindowController& window, platform::net::NetFTPClientControl& ftp)
    : run_(run), window_(window), ftp_(ftp) {}

std::string UpdateWalk::LocalFolder() const {
    return platform::text::Clip(run_.settings.PLOCALFILENAME);
}

void UpdateWalk::PrepareListing() {
    run_.LOCALDIRQUEUE.clear();
    platform::os::ListDirectory(run_.LOCALDIRQUEUE, platform::os::JoinPath(LocalFolder(), "*.*"), 0);
    localNames_.Fill(run_.LOCALDIRQUEUE);
    run_.ListingTotal = static_cast<std::uint16_t>(ftp_.DIRLISTINGQ.size());
    if (auto* bar = window_.ControlAs<QProgressBar>("?QUEUEPROGRESS")) {
        // A range of 0 to 0 would turn the bar into a busy indicator.
        bar->setRange(0, std::max<int>(run_.ListingTotal, 1));
    }
    run_.ListingCount = 0;
    window_.SetText("?QUEUEPROGRESS", "0");
    ShowStatus(window_, "Güncellemeler indiriliyor...");
    ContinueTransfer();
}

void UpdateWalk::ContinueTransfer() {
    if (platform::text::Lower(run_.settings.PACTION) == "get") {
        WalkListing();
    }
}

void UpdateWalk::WalkListing() {
    run_.DownloadStarted = 0;
    while (!ftp_.DIRLISTINGQ.empty()) {
        ++run_.ListingCount;
        const platform::net::DirListingEntry entry = std::move(ftp_.DIRLISTINGQ.front());
        ftp_.DIRLISTINGQ.pop_front();
        if (TakeEntry(entry)) {
            break;
        }
    }
    window_.SetText("?QUEUEPROGRESS", std::to_string(run_.ListingCount));
    if (run_.DownloadStarted == 0) {
        FinishPass();
    }
}

// One entry of the listing; answers true when its download has been queued.
bool UpdateWalk::TakeEntry(const platform::net::DirListingEntry& entry) {
    const std::string name = platform::text::Clip(entry.NAME);
    switch (RouteOf(entry, run_.PassNumber, localNames_)) {
    case EntryRoute::Folder:
        run_.conversation.Prepend("-- Atlanan Klasör: " + name + "\r\n");
        return false;
    case EntryRoute::BadName:
    case EntryRoute::NotLocal:
        return false;
    case EntryRoute::LookUp:
        break;
    }
    // Nothing downloaded may land on a file that decides what the console trusts, on the updater's own
    // register and logs, or on its temporary names, under the listed name or the local one it meets.
    if (IsKeptOutOfUpdate(name) || IsKeptOutOfUpdate(localNames_.LocalName(name))) {
        return false;
    }
    run_.conversation.Prepend("-- Alınan Dosya: " + name + "\r\n");
    Update& record = UpdateRecord();
    const std::string key = platform::text::Upper(name);
    record.FILENAME = key;
    const bool found = Access_Update->TryFetch(kRegisterKey) == 0;
    const std::string local = platform::os::JoinPath(LocalFolder(), localNames_.LocalName(name));
    const LocalCopy copy{platform::os::FileExists(local), platform::os::FileSize(local)};
    const RegisterVerdict verdict = Compare(found ? &record : nullptr, entry, Glo.Debug != 0, copy);
    if (verdict == RegisterVerdict::UpToDate) {
        return false;
    }
    WriteUpdateLog((verdict == RegisterVerdict::New ? "-- Yeni Dosya: " : "-- Güncellenen Dosya: ") + name);
    StartDownload(entry, name, key);
    return true;
}

// The record is written only once the file has arrived whole: a run that is killed or fails before leaves
// the register as it was, and the next run fetches the file again.
void UpdateWalk::RecordArrival() {
    if (Access_Update == nullptr) {
        return;
    }
    Update& record = UpdateRecord();
    record.FILENAME = pending_->record.FILENAME;
    const bool found = Access_Update->TryFetch(kRegisterKey) == 0;
    record = pending_->record;
    if (found) {
        Access_Update->TryPut();
    } else {
        Access_Update->TryAdd();
    }
}

void UpdateWalk::StartDownload(const platform::net::DirListingEntry& entry, const std::string& name,
                               const std::string& key) {
    run_.DownloadStarted = 1;
    std::string status(1, '(');
    status.append(std::to_string(run_.ListingCount)).append(1, '/').append(std::to_string(run_.ListingTotal));
    status.append(") ").append(name).append(" indiriliyor...");
    ShowStatus(window_, status);
    window_.Unhide("?FILEPROGRESS");
    // The download takes the local file's own name, which the install then replaces.
    const std::string target =
        platform::os::JoinPath(LocalFolder(), run_.UpdateFolderName, localNames_.LocalName(name));
    platform::os::RemoveFile(target);
    pending_ = PendingDownload{Update{key, entry.DATE, entry.TIME, RegisterSize(entry.SIZE)}, target, entry.SIZE};
    // The server finds its file under the very bytes it listed, in whatever code page it lists.
    ftp_.GetRemoteFile(entry.RAWNAME.empty() ? name : entry.RAWNAME, target, entry.SIZE);
}

std::string UpdateWalk::CheckArrival() {
    if (!pending_) {
        return {};
    }
    const std::int64_t size = platform::os::FileSize(pending_->target);
    if (platform::os::FileExists(pending_->target) && size == pending_->listedSize) {
        RecordArrival();
        pending_.reset();
        return {};
    }
    const std::string failure = "Dosya eksik indirildi: " + platform::os::NamePart(pending_->target) + " (" +
                                std::to_string(size) + "/" + std::to_string(pending_->listedSize) + " bayt)";
    AbandonDownload();
    return failure;
}

void UpdateWalk::AbandonDownload() {
    if (pending_) {
        platform::os::RemoveFile(pending_->target);
    }
    pending_.reset();
}

void UpdateWalk::FinishPass() {
    ++run_.PassNumber;
    if (run_.PassNumber == 1) {
        run_.settings.PREMOTEFILENAME = kPublicFolder;
        ftp_.ChangeDir(run_.settings.PREMOTEFILENAME);
        return;
    }
    InstallUpdates(run_, window_);
    run_.conversation.Prepend("-- Tamamlandı\r\n");
    ShowStatus(window_, "İşlem Tamamlandı");
    ftp_.Quit();
    WriteUpdateLog("İşlem tamamlandı");
    if (Glo.Debug == 0) {
        window_.PostClose();
    }
}

} // namespace updater
