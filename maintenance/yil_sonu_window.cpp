/*
 * Runs a window that carries one firm's module data from its old year folder into the next one.
 * Setup opens three registers, fetches the firm, module and year records, builds both folder paths
 * from those records, and binds them to the entries. On "&Aktar", Transfer hands the edited
 * folders to RunYearEndTransfer along with a status callback. The outcome then decides whether the
 * window closes, rebuilds the registers, or stays open. Shutdown closes only the registers that
 * Setup opened.
 */
#include "maintenance/yil_sonu_window.h"

#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "core/data/refresh_registers.h"
#include "maintenance/year_end_transfer.h"
#include "platform/os/paths.h"
#include "platform/store/error_manager.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/colour.h"
#include "platform/ui/long_work.h"
#include "platform/ui/window_placement.h"

namespace maintenance {

namespace {

using platform::ui::ControlKind;
using platform::ui::ControlSpec;
using platform::ui::FontSpec;

// Used for the entry picture width and for the cut in BuildFolders, so the stored and shown path
// lengths match.
constexpr std::size_t kFolderChars = 260;
// The status is kept up to 101 characters, but only its first 60 go onto the prompt.
constexpr std::size_t kStatusChars = 101;
constexpr std::size_t kStatusShownChars = 60;

FontSpec Bold(int size = 0, int32_t colour = platform::ui::kNoColour) {
    return FontSpec{"", size, 700, colour};
}

// The folder entries are 63 characters wide but take the whole folder text: a longer path cut to the width
// would send the files and the module somewhere else.
platform::ui::WindowSpec YilSonuLayout() {
    platform::ui::WindowSpec spec;
    spec.caption = "Yıl Sonu İşlemleri";
    spec.width = 300;
    spec.height = 106;
    spec.font = FontSpec{"Microsoft Sans Serif", 9, 400, platform::ui::kNoColour};
    spec.resizable = false;
    spec.controls = {
        ControlSpec("?STRING4", ControlKind::Prompt, 8, 6, 284, 18)
            .WithFont(Bold(14, platform::ui::BgrFromRgb(0xFF0000))),
        ControlSpec("?STRING2", ControlKind::Prompt, 8, 32, 50, 10, "Mevcut Yıl ").WithFont(Bold()),
        ControlSpec("?SATIR1", ControlKind::Entry, 60, 30, 232, 12).WithPicture(int(kFolderChars)),
        ControlSpec("?STRING3", ControlKind::Prompt, 8, 48, 50, 10, "Yeni Yıl").WithFont(Bold()),
        ControlSpec("?SATIR2", ControlKind::Entry, 60, 46, 232, 12).WithPicture(int(kFolderChars)),
        ControlSpec("?DURUM", ControlKind::Prompt, 8, 64, 284, 14)
            .WithFont(FontSpec{"", 12, 0, platform::ui::BgrFromRgb(0x0000FF)}),
        ControlSpec("?BUTTON2", ControlKind::Button, 162, 84, 60, 16, "&Aktar").WithFont(Bold()),
        ControlSpec("?CLOSE", ControlKind::Button, 232, 84, 60, 16, "&Kapat").WithFont(Bold()),
    };
    return spec;
}

std::string Root() {
    // With no application path set, the short form of the current folder is used instead; both are
    // clipped.
    const std::string root = Glo.AppPath.empty() ? platform::os::CurrentFolderShort() : Glo.AppPath;
    return platform::text::Clip(root);
}

void OpenOne(platform::store::FileManager* file) {
    // The register is made ready first, then opened.
    file->EnsureOpen(platform::store::kEnsureInitOnly);
    file->OpenFile();
}

} // namespace

YilSonuWindow::YilSonuWindow(std::string firm, std::string moduleKey, std::string year)
    : WindowController(YilSonuLayout()), firm_(std::move(firm)), moduleKey_(std::move(moduleKey)),
      year_(std::move(year)) {}

int YilSonuWindow::Setup() {
    platform::store::GlobalErrorManager().PushProcedureName("YilSonu");
    const int level = WindowController::Setup();
    if (level != platform::ui::kLevelGoOn) {
        return level;
    }
    AttachToolbar(&toolbar_);
    NextWindowRequest = 0;
    LastWindowResponse = 0;
    // Only ?CLOSE gets a completion response; ?BUTTON2 is handled in OnAccepted.
    AttachButtonAction("?CLOSE", platform::ui::kResponseCompleted);
    // Order matters: the fetch needs open registers, the folders are built from the fetched
    // records, and the bindings come after so the entries show the built paths.
    OpenFiles();
    FetchRecords();
    BuildFolders();
    Bind("?SATIR1", &oldFolder_);
    Bind("?SATIR2", &newFolder_);
    Bind("?DURUM", &status_);
    Display();
    ShowWindow();
    platform::ui::WindowPlacement::KeepOnScreen(*Window());
    RegisterAlertKeys();
    return level;
}

// The main window has the registers open already; these opens only count, so the closes at the end leave
// them open for it.
void YilSonuWindow::OpenFiles() {
    OpenOne(Access_Firmalar);
    OpenOne(Access_Prg);
    OpenOne(Access_Yil);
    filesOpened_ = true;
}

// Each record is cleared, given its key fields and fetched, and a failed fetch resets it to empty.
// The module and year keys use the firm name from the fetched record, so a failed firm fetch
// leaves them with a blank firm.
void YilSonuWindow::FetchRecords() {
    Firmalar& firm = FirmalarRecord();
    firm = Firmalar{};
    firm.FIRMAADI = firm_;
    if (Access_Firmalar->TryFetch("FIR:Key") != 0) {
        firm = Firmalar{};
    }
    Prg& module = PrgRecord();
    module = Prg{};
    module.FIRMAAD = firm.FIRMAADI;
    module.AD = moduleKey_;
    if (Access_Prg->TryFetch("PRG:Key") != 0) {
        module = Prg{};
    }
    Yil& year = YilRecord();
    year = Yil{};
    year.FIRMAAD = firm.FIRMAADI;
    year.PRGAD = moduleKey_;
    year.AD = year_;
    if (Access_Yil->TryFetch("YIL:Key") != 0) {
        year = Yil{};
    }
}

// For example, firm F, module M and year 2024 give Root/F/M/2024 and Root/F/M/2025. A year text
// without a number gives a new folder named 1.
void YilSonuWindow::BuildFolders() {
    const std::string firm = platform::text::Clip(FirmalarRecord().FIRMAADI);
    const std::string module = platform::text::Clip(PrgRecord().AD);
    const std::string year = platform::text::Clip(YilRecord().AD);
    const std::string moduleFolder = platform::os::JoinPath(Root(), firm, module);
    oldFolder_ = platform::text::CutChars(platform::os::JoinPath(moduleFolder, year), kFolderChars);
    newFolder_ = platform::text::CutChars(platform::os::JoinPath(moduleFolder, std::to_string(OldYearOf(year) + 1)),
                                          kFolderChars);
}

int YilSonuWindow::OnWindowEvent(const platform::ui::Event& event) {
    const int level = WindowController::OnWindowEvent(event);
    if (event.kind == platform::ui::EventKind::OpenWindow) {
        // The title uses the fetched module record, so a failed fetch leaves only the fixed words.
        SetText("?STRING4", platform::text::Clip(PrgRecord().AD) + " Paket Programı Yıl Sonu İşlemleri");
        Window()->update();
    }
    return level;
}

void YilSonuWindow::ShowStatus(const std::string& text) {
    // The status is stored cut to kStatusChars and painted at once, because the transfer blocks
    // the event loop.
    status_ = platform::text::CutChars(text, kStatusChars);
    SetText("?DURUM", platform::text::CutChars(status_, kStatusShownChars));
    platform::ui::PaintPending();
}

int YilSonuWindow::OnAccepted(const platform::ui::Event& event) {
    const int level = WindowController::OnAccepted(event);
    if (platform::text::EqualNoCase(event.control, "?BUTTON2")) {
        return Transfer(level);
    }
    return level;
}

int YilSonuWindow::Transfer(int level) {
    // SyncRecord pulls any edits in the entries into the two folder fields, so the transfer uses
    // what the user sees; the module and year come from the records.
    SyncRecord();
    const std::string oldFolder = platform::text::Clip(oldFolder_);
    const std::string newFolder = platform::text::Clip(newFolder_);
    const YearEndModule module = YearEndModuleOf(PrgRecord().AD);
    const int oldYear = OldYearOf(YilRecord().AD);
    switch (RunYearEndTransfer(module, oldYear, oldFolder, newFolder,
                               [this](const std::string& text) { ShowStatus(text); })) {
    // An existing new folder closes the window with a refusal and leaves the registers untouched.
    case TransferEnd::NewFolderExists:
        PostClose();
        return platform::ui::kLevelRefuse;
    // After a reported failure the window stays open, and whatever was already copied stays on
    // disk.
    case TransferEnd::Stopped:
        return platform::ui::kLevelHandled;
    // An unknown module returns the base level and does nothing more.
    case TransferEnd::NotAModule:
        return level;
    case TransferEnd::Done:
        break;
    }
    // The registers are rebuilt only after a completed transfer, before the window closes.
    RefreshRegisters();
    PostClose();
    return level;
}

int YilSonuWindow::Shutdown() {
    const int level = WindowController::Shutdown();
    if (level != platform::ui::kLevelGoOn) {
        return level;
    }
    // The flag limits the closes to the registers Setup opened, and clearing it keeps a second
    // shutdown from closing them again.
    if (filesOpened_) {
        Access_Firmalar->CloseFile();
        Access_Prg->CloseFile();
        Access_Yil->CloseFile();
        filesOpened_ = false;
    }
    platform::store::GlobalErrorManager().PushProcedureName({});
    return level;
}

void YilSonu(const std::string& firm, const std::string& moduleKey, const std::string& year) {
    YilSonuWindow window(firm, moduleKey, year);
    // The Execute result is narrowed to a byte for LastWindowResponse.
    LastWindowResponse = static_cast<std::uint8_t>(window.Execute());
}

} // namespace maintenance
