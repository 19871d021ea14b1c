/*
 * Walks a folder tree depth first for the first folder holding a given file. Glo.BUTIL_Path both
 * receives the find and acts as the stop signal every recursion level checks. Folder guards
 * against re-entering a folder that is already on the current descent, records it in Glo.Info,
 * reports it through show and walks its entries. Entries recurses into sorted, searchable
 * sub-folders and tests for the file after each entry.
 */
#include "maintenance/find_butil.h"

#include "core/data/globals.h"
#include "platform/os/directory.h"
#include "platform/os/file_system.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"

#include <algorithm>
#include <vector>

namespace maintenance {

namespace {

using platform::os::DirectoryEntry;
using platform::os::FolderIdentity;

constexpr std::size_t kListingPathChars = 259;

class Search {
public:
    Search(std::string_view fileName, const SearchShow& show) : fileName_(fileName), show_(show) {}

    bool Folder(const std::string& folder) {
        // A stored find makes every caller up the recursion answer true without looking further.
        if (!Glo.BUTIL_Path.empty()) {
            return true;
        }
        const std::optional<FolderIdentity> identity = platform::os::IdentifyFolder(folder);
        // Only the chain from the start folder down is compared, so a folder reached again through
        // another branch is searched again. A folder with no identity never matches and has no
        // guard.
        if (identity && std::find(searching_.begin(), searching_.end(), *identity) != searching_.end()) {
            return false;
        }
        Glo.Info = platform::text::CutChars(folder, 260);
        show_(folder);
        // Pushed before the descent and popped after it, so searching_ always mirrors the present
        // path.
        if (identity) {
            searching_.push_back(*identity);
        }
        const bool found = Entries(folder);
        if (identity) {
            searching_.pop_back();
        }
        return found;
    }

private:
    bool Entries(const std::string& folder) {
        const bool root = folder == platform::os::DriveRoot("C:");
        for (const DirectoryEntry& entry : SortedListing(folder)) {
            const bool dots = entry.NAME == "." || entry.NAME == "..";
            if (root && dots) {
                continue; // a drive's root has neither
            }
            // "." and ".." are never entered, since they lead to the folder itself and to its
            // parent.
            if ((entry.ATTRIB & platform::os::kAttrFolder) != 0 && !dots) {
                const std::string child = platform::os::JoinPath(folder, entry.NAME);
                if (Searchable(child) && Folder(child)) {
                    return true;
                }
            }
            // The test runs after each entry, so a listing without entries never tests its folder.
            if (platform::os::FileExists(platform::os::JoinPath(folder, fileName_))) {
                Glo.BUTIL_Path = folder;
                return true;
            }
        }
        return false;
    }

    static std::vector<DirectoryEntry> SortedListing(const std::string& folder) {
        std::vector<DirectoryEntry> entries;
        platform::os::ListDirectory(entries, platform::os::JoinPath(folder, "*.*"), platform::os::kAttrFolder);
        // A stable sort by the locale's comparison; entries that compare equal keep their listing
        // order.
        std::stable_sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
            return platform::text::Compare(a.NAME, b.NAME) < 0;
        });
        return entries;
    }

    static bool Searchable(const std::string& folder) {
        // A 256-character folder gives a 260-character listing path and is skipped.
        if (platform::text::CharCount(platform::os::JoinPath(folder, "*.*")) > kListingPathChars) {
            return false;
        }
        return !platform::os::IsVirtualFileSystem(folder);
    }

    std::string fileName_;
    // Held by reference: the caller's function must outlive the Search, which FindButil's single
    // call ensures.
    const SearchShow& show_;
    std::vector<FolderIdentity> searching_; // the folders whose entries are being walked, outermost first
};

} // namespace

bool FindButil(std::string_view folder, std::string_view fileName, const SearchShow& show) {
    return Search(fileName, show).Folder(platform::text::Clip(folder));
}

} // namespace maintenance
