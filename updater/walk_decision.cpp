/*
 * Decides for each listed server entry whether it is entered, dropped or compared with the
 * register, and whether a registered file is up to date. LocalNames must be filled from the local
 * folder's listing before RouteOf or LocalName use it.
 */
#include "updater/walk_decision.h"

#include "platform/text/chars.h"
#include "platform/text/locale.h"

namespace updater {

namespace {

// Clipped, then upper-cased, so " prog.exe" and "PROG.EXE" share one key.
std::string Key(std::string_view name) {
    return platform::text::Upper(platform::text::Clip(name));
}

} // namespace

void LocalNames::Fill(const std::vector<platform::os::DirectoryEntry>& listing) {
    // Cleared first, so a refill leaves no names from an earlier folder.
    names_.clear();
    for (const platform::os::DirectoryEntry& entry : listing) {
        // The first of several names that differ only in case wins, as a search from the top would find it.
        names_.emplace(Key(entry.NAME), platform::text::Clip(entry.NAME));
    }
}

bool LocalNames::Holds(std::string_view name) const {
    return names_.contains(Key(name));
}

std::string LocalNames::LocalName(std::string_view name) const {
    const auto found = names_.find(Key(name));
    return found != names_.end() ? found->second : platform::text::Clip(name);
}

bool IsPlainFileName(std::string_view name) {
    const std::string clipped = platform::text::Clip(name);
    // Rejects empty, "." and "..", and any name holding a backslash, slash or colon, such as
    // "../x" or "C:x".
    return !clipped.empty() && clipped != "." && clipped != ".." && clipped.find_first_of("\\/:") == std::string::npos;
}

EntryRoute RouteOf(const platform::net::DirListingEntry& entry, std::uint8_t passNumber, const LocalNames& local) {
    // Any nonzero attribute counts as a folder, before the name is checked.
    if (entry.ATTRIB != 0) {
        return EntryRoute::Folder;
    }
    if (!IsPlainFileName(entry.NAME)) {
        return EntryRoute::BadName;
    }
    // Only pass 0 requires a local file.
    if (passNumber == 0 && !local.Holds(entry.NAME)) {
        return EntryRoute::NotLocal;
    }
    return EntryRoute::LookUp;
}

std::int32_t RegisterSize(std::int64_t listedSize) {
    return static_cast<std::int32_t>(listedSize);
}

RegisterVerdict Compare(const Update* record, const platform::net::DirListingEntry& entry, bool debug,
                        const LocalCopy& local) {
    if (record == nullptr) {
        return RegisterVerdict::New;
    }
    // Debug is checked after the null test, so an unregistered file stays New.
    if (debug) {
        return RegisterVerdict::Changed;
    }
    // For example, a record of 1024 bytes with the listed date and time matches a listing of 1024
    // and a local copy of 1024. Any mismatch or a missing copy gives Changed.
    const bool upToDate = local.exists && record->FILEDATE == entry.DATE && record->FILETIME == entry.TIME &&
                          record->FILESIZE == RegisterSize(entry.SIZE) && local.size == record->FILESIZE;
    return upToDate ? RegisterVerdict::UpToDate : RegisterVerdict::Changed;
}

} // namespace updater
