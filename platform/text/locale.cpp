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
constexpr std::array<std::string_view, kStandardButtons> kDefaultCaptions = {"&OK",    "&Yes",    "&No",     "&Abort",
                                                                             "&Retry", "&Ignore", "&Cancel", "&Help"};

// Characters below this code point are two UTF-8 bytes at most; their weights are looked up directly, so
// the comparisons the record store makes for every key step never search the code page for ASCII or for
// the Turkish letters.
constexpr char32_t kDirectChars = 0x800;

// Tables indexed by Windows-1254 code, filled before any window opens and only read afterwards.
struct LocaleTables {
    std::array<int, kCodes> weight{};
    std::array<unsigned char, kCodes> upper{};
    std::array<unsigned char, kCodes> lower{};
    // Weight of each character below kDirectChars, as it is and under its upper-case pair; derived again
    // whenever the weights or the pairs change.
    std::array<int, kDirectChars> directWeight{};
    std::array<int, kDirectChars> directNoCaseWeight{};
    std::array<std::string, kStandardButtons> captions;

    LocaleTables() {
        ResetCollation();
        ResetCasePairs();
        DeriveDirectWeights();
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
    // Characters outside the code page sort after all of it, among themselves by code point, so that
    // distinct texts never compare equal.
    int Weight(char32_t ch) const {
        const int code = Cp1254Code(ch);
        return code < 0 ? static_cast<int>(kCodes + ch) : weight[static_cast<std::size_t>(code)];
    }
    char32_t Upper(char32_t ch) const {
        const int code = Cp1254Code(ch);
        return code < 0 ? ch : Cp1254Char(upper[static_cast<std::size_t>(code)]);
    }
    void DeriveDirectWeights() {
        for (char32_t ch = 0; ch < kDirectChars; ++ch) {
            directWeight[ch] = Weight(ch);
            directNoCaseWeight[ch] = Weight(Upper(ch));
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

int Weight(char32_t ch) {
    return Tables().Weight(ch);
}

// Any other character: the full decoding and the code page. Kept out of line, so that the table lookups
// of NextWeight stay inline in the comparison loop.
template <typename Map> [[gnu::noinline]] int DecodedWeight(std::string_view s, std::size_t& pos, Map map) {
    return Weight(map(NextChar(s, pos)));
}

// The weight of the character at pos, moving pos past it. ASCII bytes and well-formed two-byte sequences
// are read straight from direct.
template <typename Map>
inline int NextWeight(std::string_view s, std::size_t& pos, const std::array<int, kDirectChars>& direct, Map map) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) {
        ++pos;
        return direct[lead];
    }
    // C2-DF: the leads of two-byte sequences that are not overlong.
    if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < s.size()) {
        const auto next = static_cast<unsigned char>(s[pos + 1]);
        if ((next & 0xC0) == 0x80) {
            pos += 2;
            return direct[(static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F)];
        }
    }
    return DecodedWeight(s, pos, map);
}

template <typename Map>
int CompareMapped(std::string_view a, std::string_view b, const std::array<int, kDirectChars>& direct, Map map) {
    const int blank = direct[' '];
    // Keys of one register share long ASCII prefixes ("FIRMA12" and "FIRMA13"): equal bytes below 0x80 are
    // equal characters, and up to the first other byte both texts stand at the same place.
    std::size_t pa = 0;
    const std::size_t common = std::min(a.size(), b.size());
    while (pa < common && a[pa] == b[pa] && static_cast<unsigned char>(a[pa]) < 0x80) {
        ++pa;
    }
    std::size_t pb = pa;
    while (pa < a.size() || pb < b.size()) {
        const int wa = pa < a.size() ? NextWeight(a, pa, direct, map) : blank;
        const int wb = pb < b.size() ? NextWeight(b, pb, direct, map) : blank;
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
    tables.DeriveDirectWeights();
}

void InstallCasePairs(std::string_view utf8) {
    auto& tables = Tables();
    tables.ResetCasePairs();
    const auto comma = utf8.find(',');
    if (comma == std::string_view::npos) {
        tables.DeriveDirectWeights();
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
    tables.DeriveDirectWeights();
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
    return Tables().Upper(ch);
}

char32_t LowerChar(char32_t ch) {
    const int code = Cp1254Code(ch);
    return code < 0 ? ch : Cp1254Char(Tables().lower[static_cast<std::size_t>(code)]);
}

int Compare(std::string_view a, std::string_view b) {
    return CompareMapped(a, b, Tables().directWeight, Identity);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    return CompareMapped(a, b, Tables().directNoCaseWeight, UpperChar);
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

std::string StandardButtonCaption(std::size_t index) {
    const auto& captions = Tables().captions;
    return index < captions.size() ? captions[index] : std::string();
}

} // namespace platform::text
