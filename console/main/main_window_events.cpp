// The main window's reactions to its events: the linked lists, the refresh, the launch, the operations
// popup, the folder opening, debug mode and the clock in the status bar.

#include "console/launch/module_launch.h"
#include "console/main/main_window.h"
#include "console/main/shell_open.h"
#include "console/main/time_of_day_format.h"
#include "console/parameters/parameters_window.h"
#include "console/popup/backup_entries.h"
#include "console/popup/operations_popup.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "core/data/refresh_registers.h"
#include "maintenance/vt_guvenlik_yukselt_window.h"
#include "maintenance/yil_sonu_window.h"
#include "platform/clock/clock.h"
#include "platform/messages/presenter.h"
#include "platform/os/paths.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/keys.h"
#include "updater/updater_window.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {

using platform::ui::Event;
using platform::ui::EventKind;

// Longest folder path handed to ShellOpen; FolderOf cuts anything longer to this many characters.
constexpr std::size_t kMaxFolderChars = 500;

// Control names are compared without regard to case.
bool Is(const Event& event, std::string_view control) {
    return platform::text::EqualNoCase(event.control, control);
}

// The folder of a row: the program folder and the row's values, each clipped and followed by one separator.
std::string FolderOf(std::initializer_list<std::string> parts) {
    // The base is Glo.AppPath, not programFolder_. Example: parts {"F1", "P"} give the clipped
    // AppPath, a separator, "F1", a separator, "P" and a final separator; no parts give the
    // program folder with its separator alone.
    std::string path = platform::text::Clip(Glo.AppPath) + platform::os::kSeparator;
    for (const std::string& part : parts) {
        path += platform::text::Clip(part) + platform::os::kSeparator;
    }
    return platform::text::CutChars(path, kMaxFolderChars);
}

} // namespace

// Ctrl with a left double-click is caught on all three lists and on the header entry, where it
// opens the folder of that row; a plain double-click is caught only on the year list, where it
// stands for the OK button.
void MainWindow::RegisterAlertKeys() {
    WindowController::RegisterAlertKeys();
    AlertKey(platform::ui::CtrlAltP);
    AlertKey(platform::ui::CtrlAltD);
    for (const char* list : {"?LIST", "?LIST:2", "?LIST:3", "?HEDEF"}) {
        AlertKey(list, platform::ui::CtrlMouseLeft2);
    }
    AlertKey("?LIST:3", platform::ui::MouseLeft2);
}

int MainWindow::OnSelected(const Event& event) {
    const int level = WindowController::OnSelected(event);
    // The two entries only show texts: the focus never stays in them.
    if (Is(event, "?LOC:EPOSTA")) {
        Select("?LIST:3");
    } else if (Is(event, "?HEDEF")) {
        Select("?LIST");
    }
    return level;
}

int MainWindow::OnWindowEvent(const Event& event) {
    const int level = WindowController::OnWindowEvent(event);
    switch (event.kind) {
    // Ctrl+Alt+P opens the parameters and Ctrl+Alt+D flips debug mode.
    case EventKind::AlertKey:
        if (event.key == platform::ui::CtrlAltP) {
            Parameters();
        } else if (event.key == platform::ui::CtrlAltD) {
            ToggleDebugMode();
        }
        break;
    case EventKind::OpenWindow:
        // The registers are refreshed before the lists reload, so the lists start from current
        // records.
        RefreshRegisters();
        ResetMainLists();
        break;
    case EventKind::Timer:
        // Each timer tick rewrites the date and clock zones of the status bar.
        ShowDateAndTime();
        break;
    default:
        break;
    }
    return level;
}

// The date goes to status zone 2 in the regional short date form and the time to zone 3; seconds
// and hundredths are read but QTime gets only hours and minutes, and TimeOfDayFormat strips the
// seconds fields from the regional form.
void MainWindow::ShowDateAndTime() {
    int year = 0, month = 0, day = 0;
    platform::clock::SplitDay(platform::clock::Today(), year, month, day);
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    platform::clock::SplitTime(platform::clock::ClockNow(), hours, minutes, seconds, hundredths);
    const QLocale regional = QLocale::system();
    SetStatusText(2, regional.toString(QDate(year, month, day), QLocale::ShortFormat).toStdString());
    const QString timeFormat = TimeOfDayFormat(regional.timeFormat(QLocale::ShortFormat));
    SetStatusText(3, regional.toString(QTime(hours, minutes), timeFormat).toStdString());
}

int MainWindow::OnFieldEvent(const Event& event) {
    const int level = WindowController::OnFieldEvent(event);
    // Only alert keys matter here; every other field event just keeps the base class's level.
    if (event.kind != EventKind::AlertKey) {
        return level;
    }
    if (event.key == platform::ui::CtrlMouseLeft2) {
        OpenFolderOfRow(event);
    } else if (event.key == platform::ui::MouseLeft2 && Is(event, "?LIST:3")) {
        // Posting an accepted event for the OK button sends the double-click through OnAccepted,
        // so it launches the module the same way the button does.
        Post(EventKind::Accepted, "?BUTTON:OK");
    }
    return level;
}

void MainWindow::OpenFolderOfRow(const Event& event) {
    auto value = [](const platform::ui::BrowseManager& browse, std::string_view field) {
        // Each list reads its own selected queue row, so the folder follows the list that was
        // clicked, not the register records.
        return browse.QueueValue(browse.Selected(), field);
    };
    if (Is(event, "?LIST")) {
        ShellOpen(FolderOf({value(firmalar_, "FIRMAADI")}));
    } else if (Is(event, "?LIST:2")) {
        ShellOpen(FolderOf({value(prg_, "FIRMAAD"), value(prg_, "AD")}));
    } else if (Is(event, "?LIST:3")) {
        ShellOpen(FolderOf({value(yil_, "FIRMAAD"), value(yil_, "PRGAD"), value(yil_, "AD")}));
    } else if (Is(event, "?HEDEF")) {
        // The header entry opens the program folder itself, then hands the focus to the firm list
        // as OnSelected does.
        ShellOpen(FolderOf({}));
        Select("?LIST");
    }
}

int MainWindow::OnAccepted(const Event& event) {
    const int level = WindowController::OnAccepted(event);
    // Accepting a parent list reloads its children from the top.
    if (Is(event, "?LIST") || Is(event, "?LIST:2")) {
        FollowParent(event);
    } else if (Is(event, "?BUTTON:FIRMAYENILE")) {
        // SyncRecord comes first so the screen's values reach the records before the registers are
        // rebuilt; the lists then reload from their first rows.
        SyncRecord();
        RefreshRegisters();
        Refresh(false);
        ResetMainLists();
    } else if (Is(event, "?BUTTON:OK")) {
        LaunchChosenModule();
    } else if (Is(event, "?BUTTON:ISLEMLER")) {
        // The popup's own result is returned, so a failed backup entry can report the event
        // handled.
        return RunOperationsPopup(level);
    }
    return level;
}

int MainWindow::OnEvent(const Event& event) {
    const int level = WindowController::OnEvent(event);
    // Runs after every event of any kind, so the links are checked after mouse, key and locator
    // moves alike.
    KeepListsLinked();
    return level;
}

// A parent row may change without an accepted list: chosen with the mouse, found by a typed character,
// moved to by the keys. Whatever moved it, a child list that shows another parent's rows reloads.
void MainWindow::KeepListsLinked() {
    // The module list is checked first: reloading it changes its selected row, and the year list's
    // link is read from that row. Example: the module list shows firm "F1" and the user moves the
    // firm list to "F2"; LinkOf(prg_) gives "F2", the module list reloads and stores "F2", then
    // the year list compares against the module list's new first row.
    if (LinkOf(prg_) != linkedFirm_) {
        ReloadFromTop(prg_);
    }
    if (LinkOf(yil_) != linkedModule_) {
        ReloadFromTop(yil_);
    }
}

void MainWindow::FollowParent(const Event& event) {
    if (Is(event, "?LIST")) {
        // Firm list accepted: both children reload, the module list first so the year list links
        // to its new first row.
        ReloadFromTop(prg_);
        ReloadFromTop(yil_);
    } else if (Is(event, "?LIST:2")) {
        ReloadFromTop(yil_);
    }
}

// The transfer gets the register records, which SyncRecord has set to the row; it rebuilds the registers
// when it has transferred, so the lists start again from their first rows.
void MainWindow::RunYearEnd() {
    // The message asks that every user has left the program before the transfer; it only informs
    // and offers no way to cancel.
    platform::messages::Show("Bu işlem öncesinde tüm kullanıcıların programdan çıktığına emin olunuz.",
                             "Yıl Sonu İşlemleri", platform::messages::MessageIcon::Tick);
    // FirmalarRecord, PrgRecord and YilRecord hold the chosen row because RunOperationsPopup
    // called SyncRecord before showing the popup.
    maintenance::YilSonu(FirmalarRecord().FIRMAADI, PrgRecord().AD, YilRecord().AD);
    Refresh(false);
    ResetMainLists();
}

void MainWindow::LaunchChosenModule() {
    // The register records are brought in line with the screen before their names are read for the
    // launch.
    SyncRecord();
    LaunchModule({FirmalarRecord().FIRMAADI, PrgRecord().AD, YilRecord().AD});
    Refresh(true);
}

int MainWindow::RunOperationsPopup(int level) {
    SyncRecord();
    const auto field = [this](std::string_view name) {
        // The popup row comes from the year list's selected queue row, clipped; that row also
        // carries the firm and module names.
        return platform::text::Clip(yil_.QueueValue(yil_.Selected(), name));
    };
    const PopupRow row{field("FIRMAAD"), field("PRGAD"), field("AD")};
    const int chosen = platform::ui::ShowPopup(OperationsPopupEntries(row, customCommands_));
    // A backup entry that fails ends here with the event handled and without the refresh below;
    // one that succeeds falls through to the refresh.
    if (IsBackupEntry(chosen) && !RunBackupEntry(chosen, row)) {
        return platform::ui::kLevelHandled;
    }
    if (chosen == kEntryUpdate) {
        updater::OrvakUpdate();
    } else if (chosen == kEntryYearEnd) {
        RunYearEnd();
    } else if (chosen == kEntrySecurityUpgrade) {
        maintenance::VTGuvenlikYukselt(YearFolderOfRow(row), UpgradeOwnerName(row.moduleKey));
    } else if (const CustomCommand* command = CustomCommandOfEntry(chosen, customCommands_)) {
        RunCustomCommand(*command);
    }
    // Every path that reaches here refreshes, whatever was chosen in the popup.
    Refresh(true);
    return level;
}
