#include "platform/settings/ini_file.h"

#include "platform/settings/ini_text.h"
#include "platform/settings/settings_file_io.h"
#include "platform/text/chars.h"
#include "platform/text/cp1254.h"

#include <mutex>

namespace platform::settings {

namespace {

// One read-modify-write of a settings file at a time within the process.
std::mutex& FileLock() {
    static std::mutex lock;
    return lock;
}

// The mark a UTF-8 editor puts at the start of a file.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A settings file as its text, with what it takes to write the text back in the file's own form: Windows-1254,
// or UTF-8 behind the UTF-8 mark when a UTF-8 editor saved it.
struct LoadedIni {
    detail::IniText ini;
    bool exists = false;
    bool marked = false; // the file begins with the UTF-8 mark, and keeps it
    bool utf8 = false;   // the text behind the mark is UTF-8 (not Windows-1254 behind a stray mark)
};

LoadedIni LoadFile(const std::string& file) {
    LoadedIni loaded;
    const std::optional<std::string> bytes = detail::ReadWholeFile(file);
    loaded.exists = bytes.has_value();
    std::string_view view = bytes ? std::string_view(*bytes) : std::string_view();
    if (view.starts_with(kUtf8Mark)) {
        view.remove_prefix(kUtf8Mark.size());
        loaded.marked = true;
        loaded.utf8 = text::IsUtf8(view);
    }
    loaded.ini = detail::IniText::Parse(loaded.utf8 ? std::string(view) : text::FromCp1254(view));
    return loaded;
}

detail::IniText Load(const std::string& file) {
    return LoadFile(file).ini;
}

std::string BytesOf(const LoadedIni& loaded) {
    const std::string serialized = loaded.ini.Serialize();
    std::string bytes(loaded.marked ? kUtf8Mark : std::string_view());
    bytes += loaded.utf8 ? serialized : text::ToCp1254(serialized);
    return bytes;
}

// A value is one line of the file: a line break inside it would turn its rest into lines of their own.
std::string OneLine(std::string_view value) {
    std::string line = text::Clip(value);
    for (char& c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text::Clip(line);
}

template <typename Edit> bool EditFile(const std::string& file, Edit edit) {
    if (file.empty()) {
        return false;
    }
    std::lock_guard guard(FileLock());
    if (!detail::CanWrite(file)) {
        return false;
    }
    LoadedIni loaded = LoadFile(file);
    const std::string before = loaded.ini.Serialize();
    // A write of what the file holds already leaves it alone: every rewrite is a copy, an fsync and a
    // rename, which a program folder on a share or a slow disk pays for in milliseconds.
    if (!edit(loaded.ini) || (loaded.exists && loaded.ini.Serialize() == before)) {
        return true;
    }
    return detail::ReplaceFile(file, BytesOf(loaded));
}

} // namespace

std::string ReadIniValue(std::string_view section, std::string_view entry, std::string_view defaultValue,
                         const std::string& file) {
    std::optional<std::string> value;
    if (!file.empty()) {
        std::lock_guard guard(FileLock());
        value = Load(file).Find(section, entry);
    }
    // A default comes back without its trailing blanks, as a Windows settings file gives it.
    return text::CutChars(value ? *value : text::Clip(defaultValue), kMaxIniValueChars);
}

std::vector<std::string> ReadIniValues(std::string_view section, const std::vector<std::string>& entries,
                                       const std::string& file) {
    std::vector<std::string> values(entries.size());
    if (file.empty()) {
        return values;
    }
    std::lock_guard guard(FileLock());
    const detail::IniText ini = Load(file);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        values[i] = text::CutChars(ini.Find(section, entries[i]).value_or(std::string{}), kMaxIniValueChars);
    }
    return values;
}

bool WriteIniValue(std::string_view section, std::string_view entry, std::string_view value, const std::string& file) {
    return EditFile(file, [&](detail::IniText& ini) {
        ini.Set(section, entry, OneLine(value));
        return true;
    });
}

bool WriteIniValues(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries,
                    const std::string& file) {
    return EditFile(file, [&](detail::IniText& ini) {
        for (const auto& [entry, value] : entries) {
            ini.Set(section, entry, OneLine(value));
        }
        return true;
    });
}

std::string IniFileProblem(const std::string& file) {
    return file.empty() ? std::string() : detail::SettingsFileProblem(file);
}

void RemoveIniLeftovers(const std::string& file) {
    if (!file.empty()) {
        std::lock_guard guard(FileLock());
        detail::RemoveLeftoverTemporaries(file);
    }
}

bool RemoveIniEntry(std::string_view section, std::string_view entry, const std::string& file) {
    return EditFile(file, [&](detail::IniText& ini) { return ini.Remove(section, entry); });
}

} // namespace platform::settings
