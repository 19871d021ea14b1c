#include "platform/text/locale.h"

#include "platform/text/chars.h"
#include "platform/text/cp1254.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform::text {

namespace {

constexpr std::size_t kCodes = 256;

// The system's own texts, installed by InstallTurkishLocale.
constexpr std::string_view kTurkishCollation = "AaBbCcÇçDdEeFfGgĞğHhIıİiJjKkLlMmNnOoÖöPpQqRrSsŞşTtUuÜüVvWwXxYyZz";
constexpr std::string_view kTurkishCasePairs = "ÇÖIŞÜĞİ,çöışüği";
constexpr std::string_view kTurkishCaptions = "&Tamam,&Evet,&Hayır,&Durdur,D&evam Et,&Yeniden Dene,&Vazgeç,Y&ardım";
constexpr std::array<std::string_view, 8> kDefaultCaptions = {"&OK",    "&Yes",    "&No",     "&Abort",
                                                              "&Retry", "&Ignore", "&Cancel", "&Help"};

// Tables indexed by Windows-1254 code, filled before any window opens and only read afterwards.
struct LocaleTables {
    std::array<int, kCodes> weight{};
    std::array<unsigned char, kCodes> upper{};
    std::array<unsigned char, kCodes> lower{};
    std::array<std::string, 8> captions;

    LocaleTables() {
        ResetCollation();
        ResetCasePairs();
        std::copy(kDefaultCaptions.begin(), kDefaultCaptions.end(), captions.begin());
    }
    void ResetCollation() {
        for (std::size_t i = 0; i < kCodes; ++i) {
            weight[i] = static_cast<int>(i);
        }
    }
    void ResetCasePairs() {
        for (std::size_t i = 0; i < kCodes; ++i) {
            upper[i] = lower[i] = static_cast<unsigned char>(i);
        }
        for (unsigned char c = 'a'; c <= 'z'; ++c) {
            upper[c] = static_cast<unsigned char>(c - 'a' + 'A');
            lower[c - 'a' + 'A'] = c;
        }
    }
};

LocaleTables& Tables() {
    static LocaleTables tables;
    return tables;
}

std::vector<int> CodesOf(std::string_view utf8) {
    std::vector<int> codes;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const int code = Cp1254Code(NextChar(utf8, pos));
        if (code >= 0) {
            codes.push_back(code);
        }
    }
    return codes;
}

// Characters outside the code page sort after all of it, among themselves by code point, so that distinct
// texts never compare equal.
int Weight(char32_t ch) {
    const int code = Cp1254Code(ch);
    return code < 0 ? static_cast<int>(kCodes + ch) : Tables().weight[static_cast<std::size_t>(code)];
}

template <typename Map> int CompareMapped(std::string_view a, std::string_view b, Map map) {
    const int blank = Weight(' ');
    std::size_t pa = 0;
    std::size_t pb = 0;
    while (pa < a.size() || pb < b.size()) {
        const int wa = pa < a.size() ? Weight(map(NextChar(a, pa))) : blank;
        const int wb = pb < b.size() ? Weight(map(NextChar(b, pb))) : blank;
        if (wa != wb) {
            return wa < wb ? -1 : 1;
        }
    }
    return 0;
}

template <typename Map> std::string MapChars(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        const char32_t ch = NextChar(s, pos);
        const char32_t mapped = map(ch);
        if (mapped == ch) {
            out.append(s.substr(start, pos - start)); // keeps even a broken sequence byte for byte
        } else {
            AppendUtf8(out, mapped);
        }
    }
    return out;
}

char32_t Identity(char32_t ch) {
    return ch;
}

} // namespace

void InstallCollation(std::string_view utf8) {
    auto& tables = Tables();
    tables.ResetCollation();
    std::vector<int> listed;
    for (const int code : CodesOf(utf8)) {
        if (std::find(listed.begin(), listed.end(), code) == listed.end()) {
            listed.push_back(code);
        }
    }
    std::vector<int> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        tables.weight[static_cast<std::size_t>(listed[i])] = sorted[i];
    }
}

void InstallCasePairs(std::string_view utf8) {
    auto& tables = Tables();
    tables.ResetCasePairs();
    const auto comma = utf8.find(',');
    if (comma == std::string_view::npos) {
        return;
    }
    const auto uppers = CodesOf(utf8.substr(0, comma));
    const auto lowers = CodesOf(utf8.substr(comma + 1));
    for (std::size_t i = 0; i < std::min(uppers.size(), lowers.size()); ++i) {
        // Pairs with an ASCII letter stay out, so i/I keep their plain pairing and ı, İ stay unpaired.
        if (uppers[i] > 127 && lowers[i] > 127) {
            tables.upper[static_cast<std::size_t>(lowers[i])] = static_cast<unsigned char>(uppers[i]);
            tables.lower[static_cast<std::size_t>(uppers[i])] = static_cast<unsigned char>(lowers[i]);
        }
    }
}

void InstallButtonCaptions(std::string_view utf8) {
    auto& captions = Tables().captions;
    std::copy(kDefaultCaptions.begin(), kDefaultCaptions.end(), captions.begin());
    std::size_t start = 0;
    for (std::size_t n = 0; n < captions.size() && start <= utf8.size(); ++n) {
        const auto comma = std::min(utf8.find(',', start), utf8.size());
        captions[n] = std::string(utf8.substr(start, comma - start));
        start = comma + 1;
    }
}

void InstallTurkishLocale() {
    InstallCollation(kTurkishCollation);
    InstallCasePairs(kTurkishCasePairs);
    InstallButtonCaptions(kTurkishCaptions);
}

char32_t UpperChar(char32_t ch) {
    const int code = Cp1254Code(ch);
    return code < 0 ? ch : Cp1254Char(Tables().upper[static_cast<std::size_t>(code)]);
}

char32_t LowerChar(char32_t ch) {
    const int code = Cp1254Code(ch);
    return code < 0 ? ch : Cp1254Char(Tables().lower[static_cast<std::size_t>(code)]);
}

int Compare(std::string_view a, std::string_view b) {
    return CompareMapped(a, b, Identity);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    return CompareMapped(a, b, UpperChar);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

std::string Upper(std::string_view s) {
    return MapChars(s, UpperChar);
}

std::string Lower(std::string_view s) {
    return MapChars(s, LowerChar);
}

std::string ButtonCaption(Button button) {
    return Tables().captions[static_cast<std::size_t>(button)];
}

} // namespace platform::text
