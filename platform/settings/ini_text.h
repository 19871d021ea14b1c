#pragma once

// Internal to the settings layer: a settings file held as its lines, so that edits touch one line and every
// other line goes back to disk byte for byte.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::settings::detail {

struct IniLine {
    std::string text; // UTF-8, without its line end
    std::string end;  // "\r\n", "\n", or "" for a last line without one
};

class IniText {
public:
    static IniText Parse(std::string_view utf8);
    std::string Serialize() const;

    // Value of the entry in the first section of that name, blanks around it and one pair of enclosing
    // quotes removed; nothing when the section or the entry is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view entry) const;
    void Set(std::string_view section, std::string_view entry, std::string_view value);
    // Answers whether an entry was removed.
    bool Remove(std::string_view section, std::string_view entry);

    const std::vector<IniLine>& Lines() const { return lines_; }

private:
    struct Range {
        std::size_t header; // index of the section's header line
        std::size_t end;    // one past its last line
    };
    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindEntry(const Range& range, std::string_view entry) const;
    void Append(std::string text);

    std::vector<IniLine> lines_;
    std::string newLineEnd_ = "\r\n"; // the file's own style; a new file gets CR LF
};

} // namespace platform::settings::detail
