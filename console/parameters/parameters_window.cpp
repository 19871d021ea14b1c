/*
 * Shows the parameter file as a scrolling list and passes each insert, change, delete or view on
 * to the parameter form. Parameters runs a ParametersWindow. Its Setup first passes the optional
 * access-code gate, then opens the files and builds the list through SetUpList. RunForm hands the
 * chosen request to the form through NextWindowRequest and reads the form's answer back from
 * LastWindowResponse. ParametersBrowse holds the window's SortHeader by reference and clears its
 * sort whenever the key order changes. Shutdown saves placement and zoom, and closes the files
 * only when Setup got far enough to open them.
 */
#include "console/parameters/parameters_window.h"

#include "console/parameters/guvenlik_window.h"
#include "console/parameters/update_parametreler_window.h"
#include "core/data/file_managers.h"
#include "core/data/get_parameter.h"
#include "core/data/globals.h"
#include "core/zoom/zoom_steps.h"
#include "platform/settings/ini_manager.h"
#include "platform/store/error_manager.h"
#include "platform/text/chars.h"
#include "platform/text/locale.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window_placement.h"

namespace {

using platform::ui::ControlKind;

constexpr const char* kSection = "Parameters";
constexpr const char* kList = "?BROWSE:1";
constexpr int kRowHeightUnits = 14;
// The request with which the list is opened to pick a record; with it, Close answers cancelled
// rather than completed.
constexpr int kRequestSelect = 4;
// The longest text kept in the description and value columns of a row.
constexpr std::size_t kShownChars = 255;

platform::ui::WindowSpec ParametersLayout() {
    platform::ui::WindowSpec spec;
    spec.caption = "Parametreler Listesi";
    spec.width = 356;
    spec.height = 147;
    spec.font = {"Microsoft Sans Serif", 9, 400, 0x000000};
    spec.controls = {
        {kList, ControlKind::List, 2, 2, 351, 124, "Parametre", "Parametreler listeleniyor"},
        {"?VIEW:3", ControlKind::Button, 2, 130, 31, 14, "İ&zle", "Kayıdı İzle"},
        {"?INSERT:4", ControlKind::Button, 37, 130, 31, 14, "&Ekle", "Yeni bir kayıt ekle"},
        {"?CHANGE:4", ControlKind::Button, 72, 130, 40, 14, "&Değiştir", "Kayıdı değiştir"},
        {"?DELETE:4", ControlKind::Button, 115, 130, 31, 14, "Si&l", "Kayıdı sil"},
        {"?CLOSE", ControlKind::Button, 305, 130, 49, 14, "&Kapat", "Ekranı Kapat"},
    };
    return spec;
}

} // namespace

void Parameters() {
    ParametersWindow window;
    // Narrowed to a byte, because LastWindowResponse holds one.
    LastWindowResponse = static_cast<std::uint8_t>(window.Execute());
}

bool ParametersBrowse::SelectSortOrder(int order, bool force) {
    const bool answer = BrowseManager::SelectSortOrder(order, force);
    // The base selects first, and only a change of order drops the header sort. The forced first
    // call with order 1 meets rememberedOrder_ 0, so it clears the sort too.
    if (order != rememberedOrder_) {
        header_.ClearSort();
    }
    rememberedOrder_ = static_cast<std::uint8_t>(order);
    return answer;
}

void ParametersBrowse::FillQueueRow(platform::ui::QueueRow& row) {
    BrowseManager::FillQueueRow(row);
    // Columns 1 and 2 are the description and value attached in SetUpList; the size check skips
    // rows that have fewer fields.
    for (std::size_t column : {std::size_t(1), std::size_t(2)}) {
        if (column < row.fields.size()) {
            row.fields[column] = platform::text::CutChars(row.fields[column], kShownChars);
        }
    }
}

void ParametersBrowse::LoadPage(platform::ui::PageLoad how) {
    // The wait cursor covers only the base load and is reset right after it.
    platform::ui::SetWaitCursor();
    BrowseManager::LoadPage(how);
    platform::ui::SetDefaultCursor();
}

ParametersWindow::ParametersWindow() : WindowController(ParametersLayout()), browse_(header_) {}

ParametersWindow::~ParametersWindow() = default;

int ParametersWindow::Setup() {
    platform::store::GlobalErrorManager().PushProcedureName("Parameters");
    // The request is taken before the base Setup. NextWindowRequest is zeroed only once the window
    // goes on, so a refused opening leaves it set.
    request_ = NextWindowRequest;
    if (const int level = WindowController::Setup(); level != platform::ui::kLevelGoOn) {
        return level;
    }
    // The value only switches the check on; it is compared with nothing.
    if (!GetParameter("ParametreGuvenligi").empty() && Guvenlik() != 1) {
        // Refused before the files are opened, so filesOpened_ stays false and Shutdown leaves the
        // files alone.
        return platform::ui::kLevelRefuse;
    }
    AttachToolbar(&toolbar_);
    NextWindowRequest = 0;
    LastWindowResponse = 0;
    // In select mode (request 4), Close means nothing was picked.
    AttachButtonAction("?CLOSE", request_ == kRequestSelect ? platform::ui::kResponseCancelled
                                                            : platform::ui::kResponseCompleted);
    Relate_Parametreler->OpenFiles(0);
    // Marks the files for Shutdown to close.
    filesOpened_ = true;
    SetUpList();
    return platform::ui::kLevelGoOn;
}

void ParametersWindow::SetUpList() {
    browse_.Setup(*this, kList, *Access_Parametreler);
    platform::ui::EditControls edit{"?INSERT:4", "?CHANGE:4", "?DELETE:4", "?VIEW:3"};
    // A view request keeps only the view button active in the list.
    if (request_ == platform::ui::kRequestView) {
        edit = {{}, {}, {}, "?VIEW:3"};
    }
    ShowWindow();
    // The row height is given in dialog-style units and converted through Units() for this window.
    browse_.List()->SetRowHeight(Units().Y(kRowHeightUnits));
    browse_.List()->SetHeadersLeftAligned(true);
    // The thumb follows the names' first letters.
    thumbSteps_.Init(platform::ui::StepTextLocator::kUpperLetters | platform::ui::StepTextLocator::kLowerLetters, true);
    // Sort order 1 is keyed on PRM:TABLELINK and uses the thumb steps set up above.
    browse_.DefineSortOrder(thumbSteps_, "PRM:TABLELINK");
    browse_.AttachLocator("PRM:PARAMETRE", platform::ui::LocatorKind::TypeAhead);
    // Column 0 has no header text.
    browse_.AttachColumn("PRM:PARAMETRE", {}, 80);
    browse_.AttachColumn("PRM:ACIKLAMA", "Açıklama", 100);
    browse_.AttachColumn("PRM:DEGER", "Değer", 80);
    // The computer and user names are carried in each row but are not shown as columns.
    browse_.AttachField("PRM:COMPUTERNAME");
    browse_.AttachField("PRM:USERNAME");
    // The saved level replays as the user's notches did: on the columns too, so they are attached first.
    zoom_.Init(*this, kList);
    RestoreZoomSteps(zoom_, kSection, "sz::Browse:1_Zoom");
    browse_.AttachToolbarTarget(toolbar_);
    // The resizer takes the designed layout before the saved placement changes the size, and
    // Resize runs only after the window is kept on screen.
    resizer_.Init(*this);
    platform::ui::LoadWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, true);
    platform::ui::WindowPlacement::KeepOnScreen(*Window());
    resizer_.Resize();
    browse_.SetEditControls(edit, 1, true);
    RegisterAlertKeys();
    autoSizer_.Init(*this, kList);
    // No header sort is kept: each opening starts in the key order.
    header_.Init(*this, kList, browse_);
    // Forced, so the list loads in key order 1 even when that order is already selected.
    browse_.SelectSortOrder(1, true);
    Select(kList);
}

int ParametersWindow::RunForm(int number, int request) {
    // The base runs first; a view-only list then answers cancelled without opening the form.
    WindowController::RunForm(number, request);
    if (request_ == platform::ui::kRequestView) {
        return platform::ui::kResponseCancelled;
    }
    // The form reads its request from NextWindowRequest in its own Setup and leaves its answer in
    // LastWindowResponse, which is returned here.
    NextWindowRequest = static_cast<std::uint8_t>(request);
    UpdateParametreler();
    return LastWindowResponse;
}

void ParametersWindow::RegisterAlertKeys() {
    WindowController::RegisterAlertKeys();
}

// Enter on the list presses the window's default button.
int ParametersWindow::OnEvent(const platform::ui::Event& event) {
    // In view mode, Enter falls through to the base handling.
    if (event.kind == platform::ui::EventKind::Accepted && platform::text::EqualNoCase(event.control, kList) &&
        request_ != platform::ui::kRequestView) {
        PressButton("?CHANGE:4");
        return platform::ui::kLevelHandled;
    }
    return WindowController::OnEvent(event);
}

int ParametersWindow::Shutdown() {
    // The place is taken while the window still shows (a closed window reports its inner corner).
    if (Opened()) {
        platform::ui::StoreWindowPlacement(*Window(), platform::settings::GlobalIniManager(), kSection, true);
    }
    // If the base refuses to close, nothing is released and the window stays open.
    const int level = WindowController::Shutdown();
    if (level != platform::ui::kLevelGoOn) {
        return level;
    }
    // Only a Setup that reached OpenFiles has a browse and a header to kill; the browse goes
    // before the files close.
    if (filesOpened_) {
        browse_.Kill();
        Relate_Parametreler->CloseFiles(0);
        filesOpened_ = false;
        header_.Kill();
    }
    // Zoom steps are stored under the same key SetUpList restored them from, outside the
    // filesOpened_ check.
    StoreZoomSteps(zoom_, kSection, "sz::Browse:1_Zoom");
    autoSizer_.Kill();
    // Pushes an empty procedure name in place of the one Setup set.
    platform::store::GlobalErrorManager().PushProcedureName({});
    return level;
}
