/*
 * Runs a window that upgrades a year folder's database security with an external tool, whose
 * folder the user types, picks or searches for. The constructor disables both start and search,
 * and on open CheckButilPath enables exactly one of them, depending on whether BUTIL.EXE is found.
 * The entry and the info prompt are bound to Glo.BUTIL_Path and Glo.Info, so every path change
 * goes through SyncRecord and then CheckButilPath. Start checks the owner name and asks for
 * confirmation before Upgrade runs, and Upgrade reports progress through Glo.Info. Shutdown stores
 * the window placement once and clears the procedure name that Setup pushed.
 */
#include "maintenance/vt_guvenlik_yukselt_window.h"

#include "core/data/globals.h"
#include "maintenance/find_butil.h"
#include "maintenance/run_and_wait.h"
#include "maintenance/security_upgrade.h"
#include "platform/messages/presenter.h"
#include "platform/os/file_system.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/settings/ini_manager.h"
#include "platform/store/error_manager.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/calendar_picker.h"
#include "platform/ui/long_work.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window_placement.h"

#include <QLineEdit>

namespace maintenance {

namespace {

using platform::messages::MessageIcon;
using platform::ui::ControlKind;
using platform::ui::ControlSpec;

// Ini section under which Setup loads the window placement and Shutdown stores it; the two must
// use the same name or the position is never restored.
constexpr const char* kSection = "VTGuvenlikYukselt";
constexpr const char* kTitle = "Veritabanı Yükseltme";
// Cap applied both to the info text built in CheckButilPath and to the folder returned by the
// folder dialog.
constexpr std::size_t kInfoChars = 260;

platform::ui::WindowSpec UpgradeLayout() {
    platform::ui::WindowSpec spec;
    spec.caption = "Veritabanı Güvenliği Yükseltme";
    spec.width = 312;
    spec.height = 74;
    spec.font = platform::ui::FontSpec{"Microsoft Sans Serif", 9, 400, platform::ui::kNoColour};
    spec.resizable = true;
    spec.controls = {
        ControlSpec("?OK", ControlKind::Button, 129, 47, 54, 18, "&Başla", "Veritabanı güvenliğini yükselt"),
        ControlSpec("?CANCEL", ControlKind::Button, 230, 47, 54, 18, "&Kapat", "Cancel Operation"),
        ControlSpec("?GLO:BUTIL_PATH:PROMPT", ControlKind::Prompt, 11, 6, 26, 16, "BUTIL Klasörü:"),
        ControlSpec("?GLO:BUTIL_PATH", ControlKind::Entry, 41, 14, 242, 10).WithPicture(255),
        ControlSpec("?LOOKUPFILE", ControlKind::Button, 287, 13, 12, 12, "..."),
        ControlSpec("?BUTTON:TARA", ControlKind::Button, 41, 47, 52, 18, "&Tara"),
        ControlSpec("?GLO:INFO", ControlKind::Prompt, 41, 28, 243, platform::ui::kStandardSize),
    };
    return spec;
}

// Control names are matched without regard to case, so "?ok" and "?OK" are the same control.
bool Is(const platform::ui::Event& event, std::string_view control) {
    return platform::text::EqualNoCase(event.control, control);
}

// Text that clips to nothing, such as "   ", counts as blank.
bool Blank(std::string_view text) {
    return platform::text::Clip(text).empty();
}

// The folder sits between the warning and the closing question, so the user sees which folder is
// about to be changed.
std::string ConfirmationText(const std::string& folder) {
    return "Veritabanı yükseltme işlemi sırasında aşağıdaki klasörde çalışan olmamalıdır.|" + folder +
           "||* Bu işlem sırasında üst üste ekranlar açılıp kapanacaktır. Lütfen işlem sonuçlanana kadar "
           "bekleyiniz.||Devam etmek istediğinize emin misiniz?";
}

} // namespace

VTGuvenlikYukseltWindow::VTGuvenlikYukseltWindow(std::string yearFolder, std::string ownerName, std::string searchRoot)
    : WindowController(UpgradeLayout()), yearFolder_(std::move(yearFolder)), ownerName_(std::move(ownerName)),
      searchRoot_(std::move(searchRoot)) {
    // Both buttons start disabled; CheckButilPath, run when the window opens, enables whichever
    // one applies.
    Disable("?OK");
    Disable("?BUTTON:TARA");
}

int VTGuvenlikYukseltWindow::Setup() {
    // Shutdown clears this name by pushing an empty one, but only once the base shutdown goes on.
    platform::store::GlobalErrorManager().PushProcedureName("VTGuvenlikYukselt");
    const int level = WindowController::Setup();
    // If the base setup does not go on, the window returns before the toolbar, button actions and
    // bindings are attached.
    if (level != platform::ui::kLevelGoOn) {
        return level;
    }
    AttachToolbar(&toolbar_);
    NextWindowRequest = 0;
    LastWindowResponse = 0;
    AttachButtonAction("?OK", platform::ui::kResponseCompleted);
    AttachButtonAction("?CANCEL", platform::ui::kResponseCancelled);
    // Binding ties the entry to the global, so typed text reaches Glo.BUTIL_Path only after
    // SyncRecord, and code that writes the global shows it only after Display.
    Bind("?GLO:BUTIL_PATH", &Glo.BUTIL_Path);
    Bind("?GLO:INFO", &Glo.Info);
    // The class library accepts an entry that was edited when it is left, not only on Enter.
    auto* entry = ControlAs<QLineEdit>("?GLO:BUTIL_PATH");
    QObject::connect(entry, &QLineEdit::editingFinished, Window(), [this] { PostEditedEntry(); });
    ShowWindow();
    // The resizer records the layout before the stored placement changes the size, and Resize then
    // fits the controls to the restored size.
    resizer_.Init(*this);
    platform::ui::LoadWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, true);
    // A stored position that lies off the current screens is pulled back into view.
    platform::ui::WindowPlacement::KeepOnScreen(*Window());
    resizer_.Resize();
    Display();
    RegisterAlertKeys();
    return platform::ui::kLevelGoOn;
}

// Only a modified entry posts Accepted. Clearing the flag means that if Enter and focus loss both
// end the same edit, the Accepted event is posted once, not twice.
void VTGuvenlikYukseltWindow::PostEditedEntry() {
    auto* entry = ControlAs<QLineEdit>("?GLO:BUTIL_PATH");
    if (entry->isModified()) {
        entry->setModified(false);
        Post(platform::ui::EventKind::Accepted, "?GLO:BUTIL_PATH");
    }
}

int VTGuvenlikYukseltWindow::OnWindowEvent(const platform::ui::Event& event) {
    const int level = WindowController::OnWindowEvent(event);
    // With a blank year folder the window warns and posts a close, and CheckButilPath still runs
    // before that close is handled.
    if (event.kind == platform::ui::EventKind::OpenWindow) {
        Select("?OK");
        if (Blank(yearFolder_)) {
            platform::messages::Show("Lütfen veritabanını yükseltmek istediğiniz şirketi seçiniz.",
                                     "Vertiabanı Güvenliği", MessageIcon::Exclamation);
            PostClose();
        }
        CheckButilPath();
    }
    return level;
}

// Found means the path is non-empty and the clipped path joined with BUTIL.EXE exists. For
// example, "C:\Tools  " is checked as C:\Tools\BUTIL.EXE. The return value is always 0.
int VTGuvenlikYukseltWindow::CheckButilPath() {
    const bool found =
        !Glo.BUTIL_Path.empty() &&
        platform::os::FileExists(platform::os::JoinPath(platform::text::Clip(Glo.BUTIL_Path), "BUTIL.EXE"));
    if (found) {
        Glo.Info =
            platform::text::CutChars(yearFolder_ + " klasörünün veritabanı güvenliği yükseltilecek.", kInfoChars);
        Disable("?BUTTON:TARA");
        Enable("?OK");
    } else {
        Glo.Info = "İşleme başlamak için önce BUTIL aracının klasörünü belirlemelisiniz.";
        Enable("?BUTTON:TARA");
        Disable("?OK");
    }
    Display();
    return 0;
}

int VTGuvenlikYukseltWindow::OnAccepted(const platform::ui::Event& event) {
    // OK skips the base handler here; Start calls it only after the confirmation, so a refused or
    // unanswered start never completes the window.
    if (Is(event, "?OK")) {
        return Start();
    }
    const int level = WindowController::OnAccepted(event);
    // SyncRecord copies the typed text into Glo.BUTIL_Path before it is checked.
    if (Is(event, "?GLO:BUTIL_PATH")) {
        SyncRecord();
        CheckButilPath();
    } else if (Is(event, "?LOOKUPFILE")) {
        ChooseFolder();
    } else if (Is(event, "?BUTTON:TARA")) {
        Search();
    }
    return level;
}

int VTGuvenlikYukseltWindow::Start() {
    const std::string folder = platform::text::Clip(yearFolder_);
    // Asked before the confirmation: a yes could only end in the refusal.
    if (OwnerNameIsBlank(ownerName_)) {
        platform::messages::Show(BlankOwnerText(OwnerSettingOf(folder)), kTitle, MessageIcon::Exclamation);
        return platform::ui::kLevelHandled;
    }
    // Any answer other than Yes leaves the window open with nothing done.
    if (platform::messages::Show(ConfirmationText(folder), kTitle, MessageIcon::Question,
                                 platform::messages::MessageButtons::YesNo) != platform::messages::Answer::Yes) {
        return platform::ui::kLevelHandled;
    }
    // An empty path skips the upgrade, but the window still completes.
    if (!Glo.BUTIL_Path.empty()) {
        Upgrade();
    }
    // The OK event is handed to the base handler, for which Setup attached the completed response.
    return WindowController::OnAccepted(CurrentEvent());
}

void VTGuvenlikYukseltWindow::Upgrade() {
    // Each step's text becomes Glo.Info and is painted at once, because the upgrade blocks the
    // event loop until it finishes.
    const auto progress = [this](const std::string& text) {
        Glo.Info = text;
        ShowInfo();
    };
    // Returns the names that failed to upgrade; RunAndWait is what launches each tool run.
    const std::vector<std::string> failed =
        UpgradeYearFolder(Glo.BUTIL_Path, yearFolder_, ownerName_, progress, RunAndWait);
    if (failed.empty()) {
        platform::messages::Show("Veritabanı yükseltme işlemi tamamlanmıştır. Normal çalışmanıza devam edebilirsiniz.",
                                 kTitle, MessageIcon::Information);
    } else {
        platform::messages::Show(FailedUpgradeText(failed), kTitle, MessageIcon::Exclamation);
    }
}

void VTGuvenlikYukseltWindow::ShowInfo() {
    Display("?GLO:INFO");
    // Flushing pending paints makes the new info text visible during long blocking work.
    platform::ui::PaintPending();
}

void VTGuvenlikYukseltWindow::ChooseFolder() {
    // Typed text is read first, so the dialog result, cut to kInfoChars, is what finally stays in
    // the global.
    SyncRecord();
    Glo.BUTIL_Path =
        platform::text::CutChars(platform::ui::FileSelector::AskFolder("BUTIL Klasörünü Seçin"), kInfoChars);
    Display();
    CheckButilPath();
}

// The button is offered only while the tool is missing, so a folder left in the entry does not hold it: the
// search starts afresh instead of answering at once with that folder.
void VTGuvenlikYukseltWindow::Search() {
    SyncRecord();
    platform::ui::SetWaitCursor();
    Glo.BUTIL_Path.clear();
    Display();
    // The callback ignores its text and only repaints, so the window stays drawn while the drive
    // is walked; the result is read from Glo.BUTIL_Path afterwards.
    FindButil(searchRoot_, "BUTIL.EXE", [this](const std::string&) {
        Display();
        platform::ui::PaintPending();
    });
    Glo.BUTIL_Path = platform::text::Clip(Glo.BUTIL_Path);
    platform::ui::SetDefaultCursor();
    CheckButilPath();
}

int VTGuvenlikYukseltWindow::Shutdown() {
    // The place is taken while the window still shows, as the main window does: a closed window reports its
    // inner corner.
    if (Opened() && !placementStored_) {
        platform::ui::StoreWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, true);
        placementStored_ = true;
    }
    const int level = WindowController::Shutdown();
    if (level != platform::ui::kLevelGoOn) {
        return level;
    }
    // Runs only when the base shutdown goes on, pairing with the name pushed in Setup.
    platform::store::GlobalErrorManager().PushProcedureName({});
    return 0;
}

void VTGuvenlikYukselt(const std::string& yearFolder, const std::string& ownerName) {
    // The search for the tool starts at the root of drive C:.
    VTGuvenlikYukseltWindow window(yearFolder, ownerName, platform::os::DriveRoot("C:"));
    // The Execute result is narrowed to a byte for LastWindowResponse.
    LastWindowResponse = static_cast<std::uint8_t>(window.Execute());
}

} // namespace maintenance
