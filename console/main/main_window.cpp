#include "console/main/main_window.h"

#include "console/main/main_window_names.h"
#include "core/data/busy_cursor.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/os/command_line.h"
#include "platform/os/paths.h"
#include "platform/settings/deployment.h"
#include "platform/store/error_manager.h"
#include "platform/text/chars.h"
#include "platform/ui/colour.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window_placement.h"

#include <QWidget>

#include <cstdlib>

namespace {

using platform::ui::BgrFromRgb;
using platform::ui::ControlKind;
using platform::ui::ControlSpec;
using platform::ui::FontSpec;
using platform::ui::WindowSpec;

constexpr const char* kFace = "Microsoft Sans Serif";

FontSpec Font(const char* face, int size, int weight, int32_t colour = platform::ui::kNoColour) {
    FontSpec font;
    font.face = face;
    font.size = size;
    font.weight = weight;
    font.colour = colour;
    return font;
}

ControlSpec Control(const char* useName, ControlKind kind, int x, int y, int width, int height) {
    ControlSpec control;
    control.useName = useName;
    control.kind = kind;
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = height;
    return control;
}

ControlSpec List(const char* useName, int x, int width, const char* header) {
    ControlSpec list = Control(useName, ControlKind::List, x, 20, width, 282);
    list.text = header;
    list.font = Font(kFace, 11, 700);
    return list;
}

ControlSpec Button(const char* useName, int x, int width, const char* caption, const char* tip) {
    ControlSpec button = Control(useName, ControlKind::Button, x, 305, width, 14);
    button.text = caption;
    button.tip = tip;
    return button;
}

ControlSpec Entry(const char* useName, int x, int y, int width, int height, int maxChars) {
    ControlSpec entry = Control(useName, ControlKind::Entry, x, y, width, height);
    entry.maxChars = maxChars;
    return entry;
}

// The window as designed, in dialog units of its font; the order of the controls is their numbering.
WindowSpec MainLayout() {
    WindowSpec spec;
    spec.caption = "Orvak Bilişim (*)";
    spec.width = 276;
    spec.height = 321;
    spec.font = Font(kFace, 9, 700);
    spec.resizable = true;
    spec.statusZones = {platform::ui::kVariableWidth, 45, 25};
    spec.controls.push_back(Control("?PANEL1", ControlKind::Panel, 0, 0, 280, 323));
    spec.controls.push_back(List("?LIST", 2, 109, "Firma Adı"));
    spec.controls.push_back(List("?LIST:2", 114, 96, "Program Adı"));
    spec.controls.push_back(List("?LIST:3", 212, 61, "Yıl"));
    ControlSpec refresh = Button("?BUTTON:FIRMAYENILE", 127, 22, "", "Firma Listesini Yenile");
    refresh.icon = "REFRESH";
    spec.controls.push_back(refresh);
    ControlSpec eposta = Entry("?LOC:EPOSTA", 166, 5, 108, platform::ui::kStandardSize, 50);
    eposta.tip = "Bize ePosta göndermek için Ctrl+Mouse tıklayın";
    spec.controls.push_back(eposta);
    ControlSpec ok = Button("?BUTTON:OK", 222, 51, "&Tamam", "Şirketin Verileri ile Programı Açar");
    ok.font = Font("", 12, 0, BgrFromRgb(0x0000FF));
    spec.controls.push_back(ok);
    spec.controls.push_back(Entry("?HEDEF", 2, 5, 161, 12, 255));
    spec.controls.push_back(Button("?BUTTON:ISLEMLER", 2, 42, "İşlemler", ""));
    return spec;
}

} // namespace

namespace {

using main_window_names::kLists;
using main_window_names::kSection;

constexpr int kRowHeightUnits = 14;
constexpr int kLinkTimer = 8; // hundredths: the link follows the mouse and the clock stays current

std::string ClippedField(const std::string& value) {
    return platform::text::Clip(value);
}

// The registers the lists show, through their relation managers, in the order of the lists. The window
// opens and closes them as a pair of its own: a rebuild in between opens and closes them around itself and
// leaves the window's opens standing.
std::array<platform::store::RelationManager*, 3> RegisterRelations() {
    return {Relate_Firmalar, Relate_Prg, Relate_Yil};
}

} // namespace

MainWindow::MainWindow(std::string programFolder)
    : platform::ui::WindowController(MainLayout()), programFolder_(std::move(programFolder)),
      yil_(*this), browses_{&firmalar_, &prg_, &yil_} {}

MainWindow::~MainWindow() = default;

int MainWindow::Setup() {
    platform::store::GlobalErrorManager().PushProcedureName("Main");
    const int level = WindowController::Setup();
    if (level != platform::ui::kLevelGoOn) {
        return level;
    }
    AttachToolbar(&toolbar_);
    // The register rebuild and the launch show the wait cursor of the window layer.
    SetBusyCursorHook(platform::ui::ShowWaitCursor);
    NextWindowRequest = 0;
    LastWindowResponse = 0;
    // Only one copy runs unless the settings allow more: the first copy is already in front, so this one
    // refuses to open, before any window shows or any file opens, and the program ends without writing.
    if (Glo.RunMany == 0 && platform::ui::WindowHelper::ActivateRunningInstance()) {
        anotherCopyRuns_ = true;
        return platform::ui::kLevelRefuse;
    }
    SetGlobals();
    eposta_ = platform::text::CutChars(platform::settings::Deployment().supportEmail, 50);
    Bind("?LOC:EPOSTA", &eposta_);
    Bind("?HEDEF", &Glo.AppPath);
    for (platform::store::RelationManager* relations : RegisterRelations()) {
        if (relations != nullptr) {
            relations->OpenFiles(0);
        }
    }
    filesOpened_ = true;
    SetUpLists();
    ShowWindow();
    DecorateWindow();
    ApplyZoomLevels();
    DefineLists();
    RestorePlacement();
    AttachHelpers();
    return level;
}

// What the window shows besides its lists: the version, the debug caption, the background, the rows' height
// and styles; and the custom commands the popup offers.
void MainWindow::DecorateWindow() {
    SetStatusText(1, std::string("Sürüm: ") + TAVLO_PRODUCT_VERSION);
    // The two entries only show texts and hand the focus a click gives them on to a list (OnSelected): Tab
    // passes them, or it would be sent back to a list and never reach the buttons after them.
    for (const char* shown : {"?LOC:EPOSTA", "?HEDEF"}) {
        Control(shown)->setFocusPolicy(Qt::ClickFocus);
    }
    if (platform::os::HasSwitch("/DEBUG")) {
        ToggleDebugMode();
    }
    customCommands_ = BuildCustomCommands();
    SetPanelColours("?PANEL1", BgrFromRgb(0xF5F5F5), BgrFromRgb(0x6B7695), 5);
    for (platform::ui::BrowseManager* browse : browses_) {
        browse->List()->SetRowHeight(Units().Y(kRowHeightUnits));
    }
    SetMainListStyles();
    windowHelper_.Setup(*this, true);
}

// The helpers that take the window's events: the toolbar, the e-mail link, the alerted keys, the column
// sizers and the year list's own popup.
void MainWindow::AttachHelpers() {
    for (platform::ui::BrowseManager* browse : browses_) {
        browse->AttachToolbarTarget(toolbar_);
    }
    SetTimer(kLinkTimer);
    emailLink_.Attach(*this, "?LOC:EPOSTA");
    RegisterAlertKeys();
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        autoSizers_[i].Init(*this, kLists[i]);
    }
    yearPopup_.Init(*this, "?LIST:3");
    yearPopup_.AddItemMimic("&Tamam", "?BUTTON:OK");
    yearPopup_.AddItemMimic("İşlemler", "?BUTTON:ISLEMLER");
}

void MainWindow::SetGlobals() {
    Glo.AppPath = programFolder_.empty() ? std::string() : programFolder_.substr(0, programFolder_.size() - 1);
    Glo.ComputerName = platform::text::CutChars(platform::os::ComputerName(), 49);
    Glo.UserName = platform::text::CutChars(platform::os::UserName(), 49);
    const std::string root = ClippedField(Glo.AppPath);
    auto fileName = [&root](const char* name) {
        return root.empty() ? std::string(name) : platform::os::JoinPath(root, name);
    };
    Glo.FirmaFile = fileName("Firma.DAT");
    Glo.PrgFile = fileName("Prg.DAT");
    Glo.YilFile = fileName("Yil.DAT");
    Glo.ParametreFile = fileName("Parametre.DAT");
}

void MainWindow::RestorePlacement() {
    resizer_.Init(*this);
    platform::ui::LoadWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, true);
    platform::ui::WindowPlacement::KeepOnScreen(*Window());
    resizer_.Resize();
}

int MainWindow::Shutdown() {
    if (anotherCopyRuns_) {
        // Nothing was set up, so nothing is stored: the running copy owns the settings.
        WindowController::Shutdown();
        platform::store::GlobalErrorManager().PushProcedureName({});
        return 0;
    }
    // The place is taken while the window still shows: a closed window reports its inner corner rather
    // than its frame's, and the window would creep by its frame on every start.
    if (Opened() && !placementStored_) {
        platform::ui::StoreWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, true);
        placementStored_ = true;
    }
    const int level = WindowController::Shutdown();
    if (level != platform::ui::kLevelGoOn) {
        return level;
    }
    if (filesOpened_) {
        for (platform::store::RelationManager* relations : RegisterRelations()) {
            if (relations != nullptr) {
                relations->CloseFiles(0);
            }
        }
        filesOpened_ = false;
    }
    StoreZoomLevels();
    for (platform::ui::ColumnAutoSizer& sizer : autoSizers_) {
        sizer.Kill();
    }
    platform::store::GlobalErrorManager().PushProcedureName({});
    return 0;
}

int MainWindow::EventLoop() {
    if (Timer() < 1 || Timer() > 100) {
        SetTimer(100);
    }
    ShowDateAndTime();
    return WindowController::EventLoop();
}

void MainWindow::ToggleDebugMode() {
    if (Glo.Debug == 1) {
        Glo.Debug = 0;
        SetCaption("Orvak Bilişim");
    } else {
        Glo.Debug = 1;
        SetCaption("Orvak Bilişim - {Debug}");
    }
    Display();
}
