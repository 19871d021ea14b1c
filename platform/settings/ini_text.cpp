#include "platform/settings/ini_text.h"

#include "platform/text/locale.h"

#include <utility>

namespace platform::settings::detail {

namespace {

// A carriage return counts as a blank: a line ending CR CR LF, or a file ending in a lone CR, leaves one on
// the line, and a Windows settings file reads it as no part of the value.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// The section name of a header line "[name]", or nothing for any other line: a line that opens with "["
// and never closes it is an ordinary line, so the entries below it stay in the section they were in.
std::optional<std::string_view> HeaderName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') {
        return std::nullopt;
    }
    const auto close = t.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(t.substr(1, close - 1));
}

// The entry name of a line "name=value"; comments and lines without "=" are no entries.
std::optional<std::string_view> EntryName(std::string_view line) {
    const std::string_view t = Trim(line);
    const auto equals = t.find('=');
    if (t.empty() || t.front() == ';' || equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = Trim(t.substr(0, equals));
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

// Both names come trimmed, so the blank padding of the comparison never matters here.
bool SameName(std::string_view a, std::string_view b) {
    return platform::text::EqualNoCase(a, b);
}

std::string ValueOf(std::string_view line) {
    std::string_view value = line.substr(line.find('=') + 1);
    // A value is a zero-terminated text to the Windows settings functions: a NUL byte ends it.
    value = Trim(value.substr(0, value.find('\0')));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::string EntryLine(std::string_view entry, std::string_view value) {
    std::string line(entry);
    line += '=';
    line += value;
    return line;
}

} // namespace

IniText IniText::Parse(std::string_view utf8) {
    IniText ini;
    bool styleSeen = false;
    std::size_t start = 0;
    while (start < utf8.size()) {
        const auto newline = utf8.find('\n', start);
        const auto stop = newline == std::string_view::npos ? utf8.size() : newline;
        std::string_view text = utf8.substr(start, stop - start);
        IniLine line;
        if (newline != std::string_view::npos) {
            const bool crlf = !text.empty() && text.back() == '\r';
            if (crlf) {
                text.remove_suffix(1);
            }
            line.end = crlf ? "\r\n" : "\n";
            if (!styleSeen) {
                ini.newLineEnd_ = line.end;
                styleSeen = true;
            }
        }
        line.text = std::string(text);
        ini.lines_.push_back(std::move(line));
        start = stop + 1;
    }
    return ini;
}

std::string IniText::Serialize() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

std::optional<IniText::Range> IniText::FindSection(std::string_view section) const {
    const std::string_view wanted = Trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = HeaderName(lines_[i].text);
        if (name && SameName(*name, wanted)) {
            std::size_t end = i + 1;
            while (end < lines_.size() && !HeaderName(lines_[end].text)) {
                ++end;
            }
            return Range{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::FindEntry(const Range& range, std::string_view entry) const {
    const std::string_view wanted = Trim(entry);
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = EntryName(lines_[i].text);
        if (name && SameName(*name, wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniText::Find(std::string_view section, std::string_view entry) const {
    const auto range = FindSection(section);
    if (!range) {
        return std::nullopt;
    }
    const auto index = FindEntry(*range, entry);
    if (!index) {
        return std::nullopt;
    }
    return ValueOf(lines_[*index].text);
}

void IniText::Append(std::string text) {
    if (!lines_.empty() && lines_.back().end.empty()) {
        lines_.back().end = newLineEnd_;
    }
    lines_.push_back(IniLine{std::move(text), newLineEnd_});
}

void IniText::Set(std::string_view section, std::string_view entry, std::string_view value) {
    const auto range = FindSection(section);
    if (!range) {
        // Built piece by piece: "[" + a temporary string trips a false overlap warning of GCC 12's optimiser.
        std::string header = "[";
        header += Trim(section);
        header += ']';
        Append(std::move(header));
        Append(EntryLine(Trim(entry), value));
        return;
    }
    if (const auto index = FindEntry(*range, entry)) {
        // The entry keeps the spelling it has in the file, and an entry that would read the same keeps its
        // whole line: the write then changes nothing in the file.
        const std::string name(*EntryName(lines_[*index].text));
        std::string line = EntryLine(name, value);
        if (ValueOf(line) != ValueOf(lines_[*index].text)) {
            lines_[*index].text = std::move(line);
        }
        return;
    }
    // A new entry goes after the section's last line that is not blank, so blank separators stay last.
    std::size_t at = range->end;
    while (at > range->header + 1 && Trim(lines_[at - 1].text).empty()) {
        --at;
    }
    if (at == lines_.size()) {
        Append(EntryLine(Trim(entry), value));
        return;
    }
    if (lines_[at - 1].end.empty()) {
        lines_[at - 1].end = newLineEnd_;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  IniLine{EntryLine(Trim(entry), value), newLineEnd_});
}

bool IniText::Remove(std::string_view section, std::string_view entry) {
    const auto range = FindSection(section);
    if (!range) {
        return false;
    }
    const auto index = FindEntry(*range, entry);
    if (!index) {
        return false;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

} // namespace platform::settings::detail
