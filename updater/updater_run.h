#pragma once

#include "platform/os/directory.h"
#include "updater/conversation_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace updater {

// What the connection is opened with; filled at the window's set-up.
struct TransferSettings {
    std::string PSERVERHOST;
    std::int32_t PPORT = 21;
    std::string PUSER;
    std::string PPASSWORD;
    std::int32_t PPASSIVEMODE = 1;
    std::int32_t PBINARYTRANSFER = 1;
    std::int32_t PSSLMODE = 0;
    std::string PACTION;           // "get": the updater only downloads
    std::string PREMOTEFILENAME;   // the remote folder being walked
    std::string PLOCALFILENAME;    // the folder whose program files are updated
    std::int32_t PSHOWDETAILS = 0; // 1 while the log field is shown
};

// The state of one update run, shared by the window, the walk and the install.
struct UpdaterRun {
    TransferSettings settings;
    ConversationText conversation;
    std::int32_t ListingCount = 0;  // entries taken off the current remote listing
    std::uint16_t ListingTotal = 0; // entries of the current remote listing when it arrived
    std::uint8_t PassNumber = 0;    // 0 "/_Prg", 1 "/_Public", 2 both done
    std::uint8_t DownloadStarted = 0;
    std::string UpdateFolderName; // "OrvakUpdate"
    std::vector<platform::os::DirectoryEntry> LOCALDIRQUEUE;
    // Whether the install verifies the signatures of programs and libraries: read once as the run begins,
    // so that nothing the run downloads can change it. Unset: the install reads it when it starts.
    std::optional<bool> checkSignatures;
};

// The updater folder's name below the local folder, and its sub-folder of archived program files.
inline constexpr const char* kUpdateFolderName = "OrvakUpdate";
inline constexpr const char* kArchiveFolderName = "Archive";

} // namespace updater
