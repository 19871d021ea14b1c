#pragma once

#include "core/data/records.h"
#include "updater/updater_run.h"
#include "updater/walk_decision.h"

#include <optional>
#include <string>

namespace platform::net {
class NetFTPClientControl;
}
namespace platform::ui {
class WindowController;
}

namespace updater {

// The walk over the remote listings: each step takes entries off the listing until one needs a download,
// queues it and returns; the download's completion runs the next step. "/_Prg" is walked first (only files
// the local folder holds), then "/_Public" (every file); then the install runs and the connection is quit.
class UpdateWalk {
public:
    UpdateWalk(UpdaterRun& run, platform::ui::WindowController& window, platform::net::NetFTPClientControl& ftp);

    // After a listing has arrived: the local folder's files, the counters, then the first step.
    void PrepareListing();
    // The next step of the walk.
    void ContinueTransfer();
    // After a download's completion: empty when the file arrived whole (the size as listed), and only then
    // is its register record written; otherwise the text of the failure, the file removed.
    std::string CheckArrival();
    // A transfer that failed or was cut off: what arrived of the download in flight goes; the register
    // never counted it, so the next run fetches the file again.
    void AbandonDownload();

private:
    // The download in flight and the record it earns once it has arrived whole.
    struct PendingDownload {
        Update record;
        std::string target;
        std::int64_t listedSize = 0;
    };

    void WalkListing();
    bool TakeEntry(const platform::net::DirListingEntry& entry);
    void StartDownload(const platform::net::DirListingEntry& entry, const std::string& name, const std::string& key);
    void RecordArrival();
    void FinishPass();
    std::string LocalFolder() const;

    UpdaterRun& run_;
    platform::ui::WindowController& window_;
    platform::net::NetFTPClientControl& ftp_;
    LocalNames localNames_;
    std::optional<PendingDownload> pending_;
};

} // namespace updater
