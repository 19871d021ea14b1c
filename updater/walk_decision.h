#pragma once

#include "core/data/records.h"
#include "platform/net/ftp_types.h"
#include "platform/os/directory.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace updater {

// The names of the local folder's plain files. Listed names meet them without regard to case: for the
// "/_Prg" pass's rule that only files the folder already holds count, and so that a file listed as
// PROG.EXE updates the local prog.exe, on a file system that tells the two apart as well.
class LocalNames {
public:
    void Fill(const std::vector<platform::os::DirectoryEntry>& listing);
    bool Holds(std::string_view name) const;
    // The local file's own name for a listed name; the listed name itself when the folder has none.
    std::string LocalName(std::string_view name) const;

private:
    std::unordered_map<std::string, std::string> names_; // upper-cased -> as the folder holds it
};

// What becomes of a listed entry before the register is asked.
enum class EntryRoute {
    Folder,   // logged as skipped, never entered
    BadName,  // not a plain file name: dropped without a word
    NotLocal, // "/_Prg" only: no local file of that name, dropped without a word
    LookUp,   // compared with the register
};

EntryRoute RouteOf(const platform::net::DirListingEntry& entry, std::uint8_t passNumber, const LocalNames& local);

// True for a name that can safely become the last part of a local path.
bool IsPlainFileName(std::string_view name);

enum class RegisterVerdict { UpToDate, Changed, New };

// The local copy as the comparison sees it.
struct LocalCopy {
    bool exists = false;
    std::int64_t size = 0;
};

// A registered file is up to date when its local copy exists with the registered size and the server
// still lists the registered date, time and size; in debug mode every registered file counts as changed.
// record is null for a name the register does not hold.
RegisterVerdict Compare(const Update* record, const platform::net::DirListingEntry& entry, bool debug,
                        const LocalCopy& local);

// The register's form of a listed size.
std::int32_t RegisterSize(std::int64_t listedSize);

} // namespace updater
