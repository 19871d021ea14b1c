/*
 * Maps texts to places between 0 and 1 and back, through a step table of characters (digits, upper
 * and lower letters, as chosen) sorted by the text compare in use. PlaceOf reads the first two
 * characters of a text as a two-digit number in base n, the table's size, and TextAt reverses
 * that. A scroll thumb can thus be placed without counting rows.
 */
#include "platform/browse/step_text_locator.h"

#include <algorithm>
#include <cmath>

#include "platform/text/chars.h"
#include "platform/text/locale.h"

namespace platform::ui {
namespace {

constexpr std::string_view kUpper = "ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ";
constexpr std::string_view kLower = "abcçdefgğhıijklmnoöpqrsştuüvwxyz";
constexpr std::string_view kDigitChars = "0123456789";

// The characters of a UTF-8 text, each as its own text.
void AddCharacters(std::vector<std::string>& into, std::string_view chars) {
    while (!chars.empty()) {
        std::string one = platform::text::CutChars(chars, 1);
        chars.remove_prefix(one.size());
        into.push_back(std::move(one));
    }
}

} // namespace

void StepTextLocator::Init(int characters, bool caseSensitive) {
    caseSensitive_ = caseSensitive;
    steps_.clear();
    if ((characters & kDigits) != 0) {
        AddCharacters(steps_, kDigitChars);
    }
    if ((characters & kUpperLetters) != 0) {
        AddCharacters(steps_, kUpper);
    }
    if ((characters & kLowerLetters) != 0) {
        AddCharacters(steps_, kLower);
    }
    auto compare = [this](const std::string& a, const std::string& b) {
        return caseSensitive_ ? platform::text::Compare(a, b) : platform::text::CompareNoCase(a, b);
    };
    // Characters equal under the compare collapse to the first one added. With case ignored and
    // both letter sets chosen, the stable sort keeps the uppercase letters, added first, and the
    // lowercase ones are dropped.
    std::stable_sort(steps_.begin(), steps_.end(), [&](const auto& a, const auto& b) { return compare(a, b) < 0; });
    steps_.erase(
        std::unique(steps_.begin(), steps_.end(), [&](const auto& a, const auto& b) { return compare(a, b) == 0; }),
        steps_.end());
}

std::size_t StepTextLocator::StepOf(std::string_view character) const {
    auto after =
        std::upper_bound(steps_.begin(), steps_.end(), character, [this](std::string_view c, const std::string& step) {
            return (caseSensitive_ ? platform::text::Compare(c, step) : platform::text::CompareNoCase(c, step)) < 0;
        });
    // Answers the last step not after the character; a character before every step maps to step 0.
    return after == steps_.begin() ? 0 : std::size_t(after - steps_.begin()) - 1;
}

double StepTextLocator::PlaceOf(std::string_view text) const {
    const std::size_t n = steps_.size();
    // With fewer than two steps there is no range to spread over, so every text sits at 0.
    if (n < 2) {
        return 0;
    }
    const std::string first = platform::text::CutChars(text, 1);
    const std::size_t i = first.empty() ? 0 : StepOf(first);
    // A text of one character stands before every text that goes on from it.
    const std::string second = platform::text::CutChars(text.substr(first.size()), 1);
    const std::size_t j = second.empty() ? 0 : StepOf(second);
    // Example with digits only (n = 10): "37" gives (3*10+7)/99, about 0.374, and "3" alone gives
    // 30/99.
    return double(i * n + j) / double(n * n - 1);
}

std::string StepTextLocator::TextAt(double place) const {
    const std::size_t n = steps_.size();
    if (n == 0) {
        return {};
    }
    const double clamped = std::clamp(place, 0.0, 1.0);
    // Example with n = 10: place 0.374 rounds to k = 37 and gives "37"; place 0.3 rounds to k =
    // 30, and since 30 % 10 is 0 it gives "3".
    const auto k = std::size_t(std::lround(clamped * double(n * n - 1)));
    // The first place of a step holds every text that goes on below the second step, digits and blanks too.
    return k % n == 0 ? steps_[k / n] : steps_[k / n] + steps_[k % n];
}

} // namespace platform::ui
