#pragma once

#include <QString>
#include <string_view>

namespace platform::ui {

inline QString ToQ(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Use names compare without regard to case, so "?List:3" finds "?LIST:3".
inline bool SameName(std::string_view a, std::string_view b) {
    return ToQ(a).compare(ToQ(b), Qt::CaseInsensitive) == 0;
}

} // namespace platform::ui
