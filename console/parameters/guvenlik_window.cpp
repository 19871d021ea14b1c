/*
 * A password window whose typed text must equal today's access code before the parameter list
 * opens. Guvenlik runs it and reports whether it accepted; Setup binds the masked entry to sifre_,
 * OnAccepted counts attempts and closes after a match, a missing polynomial or the third miss, and
 * Shutdown saves the placement and wipes the entry.
 */
#include "console/parameters/guvenlik_window.h"

#include "console/parameters/day_access_code.h"
#include "core/data/globals.h"
#include "platform/clock/clock.h"
#include "platform/messages/presenter.h"
#include "platform/settings/ini_manager.h"
#include "platform/store/error_manager.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/window_placement.h"

#include <cstdio>

namespace {

using platform::ui::ControlKind;
using platform::ui::kStandardSize;

constexpr const char* kSection = "Guvenlik";
constexpr const char* kEntry = "?LOC:SIFRE";
// The third wrong code closes the window.
constexpr int kMostAttempts = 3;

platform::ui::WindowSpec GuvenlikLayout() {
    platform::ui::WindowSpec spec;
    spec.caption = "Güvenlik Kontrolü";
    spec.width = 160;
    spec.height = 48;
    spec.font = {"Microsoft Sans Serif", 9, 400, platform::ui::kNoColour};
    spec.resizable = false;
    spec.controls = {
        {"?LOC:SIFRE:PROMPT", ControlKind::Prompt, 8, 10, kStandardSize, kStandardSize, "Şifre:"},
        platform::ui::ControlSpec{kEntry, ControlKind::Entry, 40, 9, 112, 11}.WithPicture(20).Masked(),
        platform::ui::ControlSpec{"?CANCEL", ControlKind::Button, 40, 28, 54, 14, "&Vazgeç", "Cancel Operation"}
            .WithIcon("WACANCEL.ICO"),
        platform::ui::ControlSpec{"?OK", ControlKind::Button, 98, 28, 54, 14, "&Tamam", "Accept Operation"}.WithIcon(
            "WAOK.ICO"),
    };
    return spec;
}

constexpr const char* kNoCodeSetUp = "Günlük erişim kodu kurulmamış: dağıtım ayarlarında AccessCodePolynomial "
                                     "tanımlı değil ya da geçersiz.|Parametre listesi bu ayar yapılmadan açılamaz.";

// Today as the eight digits the code is computed from.
std::string TodayDigits() {
    int year = 0;
    int month = 0;
    int day = 0;
    platform::clock::SplitDay(platform::clock::Today(), year, month, day);
    char digits[16];
    // Year, month and day are zero-padded, so month 3 gives "03" and a four-digit year gives eight
    // digits.
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", year, month, day);
    return digits;
}

} // namespace

std::uint8_t Guvenlik() {
    GuvenlikWindow window;
    // LastWindowResponse keeps the window's response; the result is 1 only when a code matched.
    LastWindowResponse = static_cast<std::uint8_t>(window.Execute());
    return window.Accepted() ? 1 : 0;
}

GuvenlikWindow::GuvenlikWindow() : WindowController(GuvenlikLayout()) {}

GuvenlikWindow::~GuvenlikWindow() = default;

int GuvenlikWindow::Setup() {
    // The name pushed here is replaced with an empty one in Shutdown.
    platform::store::GlobalErrorManager().PushProcedureName("Guvenlik");
    NextWindowRequest = 0; // the window takes the request over; it serves none
    if (const int level = WindowController::Setup(); level != platform::ui::kLevelGoOn) {
        return level;
    }
    AttachToolbar(&toolbar_);
    LastWindowResponse = 0;
    AttachButtonAction("?OK", platform::ui::kResponseCompleted);
    AttachButtonAction("?CANCEL", platform::ui::kResponseCancelled);
    Bind(kEntry, &sifre_);
    // The window is shown before the resizer starts; the saved placement is then applied, kept on
    // screen and resized to.
    ShowWindow();
    resizer_.Init(*this);
    platform::ui::LoadWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, false);
    platform::ui::WindowPlacement::KeepOnScreen(*Window());
    resizer_.Resize();
    RegisterAlertKeys();
    // Focus starts in the code entry.
    Select(kEntry);
    return platform::ui::kLevelGoOn;
}

// The entry is compared as a number, so leading zeros do not matter; an entry that is no number of digits
// matches no code. Neither the code nor the entry goes anywhere else.
bool GuvenlikWindow::CodeMatches(const std::string& typed) const {
    const std::optional<std::uint16_t> polynomial = AccessCodePolynomial();
    // The entry is read as a number: blanks around the digits are no part of it.
    const std::size_t from = typed.find_first_not_of(" \t");
    const std::string entry =
        from == std::string::npos ? std::string() : typed.substr(from, typed.find_last_not_of(" \t") - from + 1);
    // Example: " 0042 " becomes "0042" and passes; "4 2", "-42" or an entry of blanks fail.
    if (!polynomial || entry.empty() || entry.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // Leading zeros are dropped but one character is always kept: "0042" gives "42", "000" gives
    // "0".
    const std::size_t first = std::min(entry.find_first_not_of('0'), entry.size() - 1);
    const std::string digits = entry.substr(first);
    // At most five digits are read, enough for any 16-bit code (65535 at most) and short enough
    // for stoul.
    return digits.size() <= 5 && std::stoul(digits) == DayAccessCode(TodayDigits(), *polynomial);
}

int GuvenlikWindow::OnAccepted(const platform::ui::Event& event) {
    // Enter in the entry counts like the OK button; other controls go to the base class unchanged.
    const bool enter = platform::text::EqualNoCase(event.control, kEntry);
    if (!platform::text::EqualNoCase(event.control, "?OK") && !enter) {
        return WindowController::OnAccepted(event);
    }
    SyncRecord();
    // An empty entry only returns the focus and does not count as an attempt.
    if (sifre_.empty()) {
        Select(kEntry);
        return platform::ui::kLevelHandled; // not an attempt
    }
    if (!AccessCodePolynomial()) {
        // No code can ever be right: the user is told why rather than counted wrong.
        platform::messages::Show(kNoCodeSetUp, "Şifre Kontrolü", platform::messages::MessageIcon::Exclamation);
        PostClose();
        return platform::ui::kLevelHandled;
    }
    // On a match the event is passed on as the OK button, so the base class completes the window
    // as OK does.
    if (CodeMatches(sifre_)) {
        accepted_ = 1;
        PostClose();
        platform::ui::Event ok = event;
        ok.control = "?OK";
        return WindowController::OnAccepted(ok);
    }
    // A wrong code is counted; on the third the close is posted and the message still shows.
    ++attempts_;
    if (attempts_ >= kMostAttempts) {
        PostClose();
    }
    platform::messages::Show("Şifreniz hatalı. Lütfen tekrar deneyiniz.", "Şifre Kontrolü",
                             platform::messages::MessageIcon::Exclamation);
    Select(kEntry);
    return platform::ui::kLevelHandled;
}

int GuvenlikWindow::Shutdown() {
    // The placement is stored only for an opened window.
    if (Opened()) {
        platform::ui::StoreWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, false);
    }
    const int level = WindowController::Shutdown();
    // When the base class refuses to shut down, the entry and the procedure name stay as they are.
    if (level != platform::ui::kLevelGoOn) {
        return level;
    }
    sifre_.assign(sifre_.size(), '\0'); // the typed code does not outlive the window
    sifre_.clear();
    platform::store::GlobalErrorManager().PushProcedureName({});
    return platform::ui::kLevelGoOn;
}
